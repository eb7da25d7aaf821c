// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/LoginOrigin.h"

#include <QString>
#include <optional>

// The user and password every connection of a run logs in with.
struct LoginSettings {
    QString user;
    QString password;
    db::LoginOrigin origin; // where the password came from
};

// The user given on the command line, else config.ini (section Database,
// key User, default "SYSDBA"); the first line of passwordFile when named,
// else config.ini (key pwd, default: the administrator password setting). nullopt with *error set
// when the password file cannot be read; the error never holds the password.
std::optional<LoginSettings> ResolveLogin(const std::optional<QString>& user,
                                          const QString& passwordFile, QString* error);
