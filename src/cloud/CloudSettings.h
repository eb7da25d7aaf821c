// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

class ConfigFile;

// Logins of the two cloud connections, kept in config.ini:
//   [CloudServer] Server, Port, Database, User_Name, Password  (account database)
//   [CloudUser]   Server, Port, User_Name, Password            (practice's server)
// Missing keys take the defaults below. The account database has no default
// address; the practice's server defaults to the local one until a sign-in
// names it.
struct CloudSettings {
    static inline const QString kServerSection = QStringLiteral("CloudServer");
    static inline const QString kUserSection = QStringLiteral("CloudUser");

    QString server;
    QString port;
    QString database = QStringLiteral("cloudquelvar");
    QString userName = QStringLiteral("utentequelvar");
    QString password = QStringLiteral(".pw7q7q7q");
    QString practiceServer;
    QString practicePort;
    QString practiceUserName = QStringLiteral("root");
    QString practicePassword = QStringLiteral("tusk");

    static CloudSettings Read(const ConfigFile& config);

    // Parameter text of the account-database connection. Throws CloudError
    // when no server address is configured.
    QString CloudParams(const QString& configFileName) const;
};
