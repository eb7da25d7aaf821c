// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

#include <cstdint>

// A practice's cloud account: the account login, its MySQL server and its FTP server.
struct TRecCloud {
    std::int32_t tipo = 0;
    QString usercloud;
    QString pwdcloud;
    QString schema;
    QString host;
    QString user;
    QString pwd;
    QString port;
    QString host_ftp;
    QString user_ftp;
    QString pwd_ftp;
    QString port_ftp;

    friend bool operator==(const TRecCloud&, const TRecCloud&) = default;
};
