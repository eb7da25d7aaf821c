// SPDX-License-Identifier: Apache-2.0

#include "MigrationTestSupport.h"
#include "migration/run/ImportModule.h"
#include "support/ServerFiles.h"
#include "support/TempFirebird.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using qvtest::rows;
using qvtest::run;

namespace {

// Through a server the rows travel in groups: a UTF-8 source's texts arrive
// there as the same characters in WIN1252 and UTF8 columns, in the row and
// in text blobs, and a character WIN1252 lacks refuses its row alone.
TEST(ServerImport, TextsArriveAsCharactersInGroupsThroughAServer) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    const QString texts[] = {QStringLiteral("D'Alò Nicolò"), QStringLiteral("€ “sì” – fine"),
                             QStringLiteral("Čapek → Dvořák")};
    qvtest::TempFirebird source;
    QStringList statements = {"create table voci (id integer not null primary key,"
                              " nome varchar(30) character set utf8,"
                              " nota blob sub_type 1 character set utf8)"};
    QStringEncoder utf8(QStringEncoder::Utf8);
    for (int id = 1; id <= 300; ++id) {
        // Every hundredth row holds letters beyond Windows-1252.
        const QString& text = texts[id % 100 == 0 ? 2 : id % 2];
        const QString hex = QString::fromLatin1(QByteArray(utf8.encode(text)).toHex());
        statements << QString("insert into voci values (%1, x'%2', x'%2')").arg(id).arg(hex);
    }
    run(source.connection(), statements);

    for (const char* charSet : {"WIN1252", "UTF8"}) {
        SCOPED_TRACE(charSet);
        qvtest::TempFirebird made;
        run(made.connection(), {QString("create table voci (id integer not null primary key,"
                                        " nome varchar(30) character set %1,"
                                        " nota blob sub_type 1 character set %1)")
                                    .arg(charSet)});
        made.connection().disconnect();
        const QString file = qvtest::serverFileName();
        ASSERT_TRUE(QFile::copy(made.path(), file));
        const QString targetParams = qvtest::serverParams(file);

        migration::ImportModule m;
        m.IBDatabaseKD.setParams(source.params());
        m.IBDatabaseFile.setParams(targetParams);
        m.IBDatabaseKD.connect();
        m.IBDatabaseFile.connect();
        db::Query from(m.IBDatabaseKD, "select * from voci");
        db::Query into(m.IBDatabaseFile, "select * from voci");
        m.CopiaTabella(into, from, QString());
        m.IBDatabaseFile.disconnect();

        const bool windows = QByteArray(charSet) == "WIN1252";
        db::Connection direct(targetParams);
        QStringList expected;
        for (int id = 1; id <= 300; ++id)
            if (!(windows && id % 100 == 0)) {
                const QString& text = texts[id % 100 == 0 ? 2 : id % 2];
                expected << QString("%1|%2|%2").arg(id).arg(text);
            }
        EXPECT_EQ(rows(direct, "select id, nome, nota from voci order by id"), expected);
        direct.disconnect();
        const QList<migration::RefusedRow>& refused = m.lastSummary().refused;
        if (windows) {
            ASSERT_EQ(refused.size(), 3);
            EXPECT_EQ(refused[0].keyText(), "ID=100");
            EXPECT_EQ(refused[0].refusal.kind, migration::RefusalKind::MissingCharacter)
                << refused[0].cause.toStdString();
            EXPECT_EQ(refused[0].refusal.character, "Č") << refused[0].cause.toStdString();
        } else {
            EXPECT_TRUE(refused.isEmpty()) << refused.value(0).cause.toStdString();
        }
        QFile::remove(file);
    }
}

} // namespace
