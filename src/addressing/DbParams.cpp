// SPDX-License-Identifier: Apache-2.0

#include "addressing/DbParams.h"

#include "common/AppLocations.h"
#include "common/ExecutableFolder.h"
#include "db/ConnectionParams.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Every value goes through the one wall: none makes a line of its own.
QString Line(const char* key, const QString& value) {
    // Every key and value passes through db::ConnectionParams::line, which builds "key=value" and
    // holds the check that refuses a line break or NUL.
    return db::ConnectionParams::line(QLatin1String(key), value);
}

// With host "" and file "shop.fdb", this gives only "Database=" followed by
// DefaultDatabaseFolder() and "shop.fdb", then CR LF, then "DriverID=FB" and CR LF.
QString FirebirdParams(const QString& host, const QString& file) {
    QString text;
    if (!host.isEmpty())
        text += Line("Server", host) + kCrLf;
    // Both separators count, whatever the platform: the name may come from a Windows machine.
    if (file.contains(QLatin1Char('\\')) || file.contains(QLatin1Char('/')))
        text += Line("Database", file);
    else
        text += Line("Database", DefaultDatabaseFolder() + file);
    // The Database line carries no line end of its own, so CR LF is put before the driver line.
    text += kCrLf + QStringLiteral("DriverID=FB") + kCrLf;
    return text;
}

QString MySqlParams(const QString& host, const QString& file, int dbKind, int fileKind,
                    const QString& schema) {
    QString text;
    if (!host.isEmpty())
        text += Line("Server", host) + kCrLf;
    // Schema "acme", fileKind 1 and file "books" give "Database=acme_c_books". An unknown fileKind
    // has an empty suffix, so no Database line is written at all. With an empty schema, kind 2
    // falls through to a plain Database line.
    if (dbKind == 2 && !file.isEmpty() && !schema.isEmpty()) {
        const QString suffix = SchemaSuffix(fileKind);
        if (!suffix.isEmpty())
            text += Line("Database", schema + suffix + file);
    } else if (!file.isEmpty()) {
        text += Line("Database", file);
    }
    // AliasName holds the bare file name whenever a schema is given, for kind 1 as well as kind 2.
    if (!schema.isEmpty())
        text += kCrLf + Line("AliasName", file);
    text += kCrLf + QStringLiteral("DriverID=MySQL") + kCrLf;
    return text;
}

} // namespace

// The separator is already appended, so callers join a bare file name directly.
QString DefaultDatabaseFolder() {
    return AppLocations::Current().DatabaseFolder() + PathSeparator();
}

QString BuildDbParams(const QString& host, const QString& file, int dbKind, int fileKind,
                      const QString& schema) {
    // Kinds 1 and 2 share one builder, which itself tells the cloud case apart by dbKind.
    switch (dbKind) {
    case 0:
        return FirebirdParams(host, file);
    case 1:
    case 2:
        return MySqlParams(host, file, dbKind, fileKind, schema);
    default:
        return {};
    }
}

QString BuildDbLoginParams(const QString& host, const QString& file, int dbKind,
                           const QString& user, const QString& password) {
    // The schema is empty here, so even kind 2 yields a plain "Database=file" line.
    QString text = BuildDbParams(host, file, dbKind, 0, QString());
    // An empty user or password adds no line; each login line goes after the others behind CR LF.
    if (!user.isEmpty())
        text += kCrLf + Line("user_name", user);
    if (!password.isEmpty())
        text += kCrLf + Line("password", password);
    return text;
}

QString SchemaSuffix(int fileKind) {
    switch (fileKind) {
    case 0:
        return QStringLiteral("_p_");
    case 1:
        return QStringLiteral("_c_");
    case 2:
        return QStringLiteral("_a_");
    case 3:
        return QStringLiteral("_m_");
    default:
        return {};
    }
}
