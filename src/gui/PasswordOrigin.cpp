// SPDX-License-Identifier: Apache-2.0

#include "gui/PasswordOrigin.h"

#include "addressing/ConfigFile.h"
#include "migration/run/AdminLogin.h"

db::LoginOrigin PasswordOrigin(const ConfigFile& config, const QString& password) {
    using Kind = db::LoginOrigin::Kind;
    // No line of an ini file holds a line break: it marks a missing key.
    const QString absent = QStringLiteral("\n");
    const QString read =
        config.ReadString(QStringLiteral("Database"), QStringLiteral("pwd"), absent);
    if (read == absent)
        return {password == migration::adminPassword() ? Kind::BuiltInDefault : Kind::Typed,
                config.FileName()};
    if (password != read)
        return {Kind::Typed, config.FileName()};
    return {Kind::ConfigIni, config.FileHolding(QStringLiteral("Database"), QStringLiteral("pwd"))};
}
