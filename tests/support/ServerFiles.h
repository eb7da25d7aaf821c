// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Connection.h"
#include "db/Identifier.h"
#include "db/Query.h"
#include "support/TempFirebird.h"

#include <QDir>
#include <QList>
#include <QMap>
#include <QUuid>

namespace qvtest {

// A new file name in a test server's database folder (the variable that
// names the folder).
inline QString serverFileName(const char* folder = "QV_TEST_FB_DIR") {
    return QDir(qEnvironmentVariable(folder))
        .filePath(QUuid::createUuid().toString(QUuid::Id128) + ".fdb");
}

// The connection parameters of a file on the test server, with its login.
inline QString serverParams(const QString& file) {
    return QStringLiteral("DriverID=FB\r\nServer=%1\r\nDatabase=%2\r\nuser_name=%3\r\npassword=%4")
        .arg(serverSetting("QV_TEST_FB_SERVER"), file, serverSetting("QV_TEST_FB_USER"),
             serverSetting("QV_TEST_FB_PASSWORD"));
}

// The rows of each table named, read afresh through the server.
inline QList<std::int64_t> serverRowCounts(const QString& file, const QStringList& tables) {
    db::Connection direct(serverParams(file));
    QList<std::int64_t> counts;
    for (const QString& table : tables)
        counts
            << db::Query(direct, QStringLiteral("select count(*) from %1").arg(table)).firstInt();
    direct.disconnect();
    return counts;
}

// Every generator of the file with its value, read afresh through the
// server; keys in capitals.
inline QMap<QString, std::int64_t> serverGenerators(const QString& file) {
    db::Connection direct(serverParams(file));
    QMap<QString, std::int64_t> values;
    for (const QString& g : direct.userGenerators())
        values.insert(g.toUpper(), db::Query(direct, QStringLiteral("select gen_id(%1, 0) from "
                                                                    "rdb$database")
                                                         .arg(db::quotedIdentifier(g)))
                                       .firstInt());
    direct.disconnect();
    return values;
}

} // namespace qvtest
