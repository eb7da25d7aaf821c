// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"
#include "support/TempFirebird.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using qvtest::Practice;

// A server without the target's character set cannot store any text: that
// is the server's fault, not the rows', so the run stops as an error, counts
// no row as refused and leaves the target as it was.
TEST(ServerImport, ACharacterSetTheServerLacksStopsTheRun) {
    QV_REQUIRE_SERVER("QV_TEST_FB_NOINTL_SERVER");
    Practice p;
    // The target file lives in the folder named by QV_TEST_FB_NOINTL_DIR, as a copy of the
    // practice's empty target.
    const QString target = qvtest::serverFileName("QV_TEST_FB_NOINTL_DIR");
    ASSERT_TRUE(QFile::copy(p.targetPatients(), target));
    const QString server = qvtest::serverSetting("QV_TEST_FB_NOINTL_SERVER");
    // The password reaches qvimp through a file whose first line is the password.
    const QString password =
        p.writeFile("pw.txt", qvtest::serverSetting("QV_TEST_FB_PASSWORD").toUtf8() + "\n");
    const QString report = p.path("report.json");

    const qvtest::CliRun run =
        qvtest::runCli({"pazienti", "--source", p.sourcePatients(), "--target", target,
                        "--target-host", server, "--user", qvtest::serverSetting("QV_TEST_FB_USER"),
                        "--password-file", password, "--report", report});
    // Status 1 marks an error; refused rows would give 3 instead.
    EXPECT_EQ(run.status, 1) << run.err.toStdString() << run.out.toStdString();
    // The error names the character set the server lacks.
    EXPECT_TRUE(run.err.contains("WIN1252")) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains("terminata con successo"));

    const QJsonObject json = qvtest::readJson(report);
    EXPECT_FALSE(json.value("completed").toBool(true));
    EXPECT_TRUE(json.value("refused").toArray().isEmpty());
    // toInt(-1) makes a table entry without a refused count fail instead of passing as zero.
    for (const QJsonValue& t : json.value("tables").toArray())
        EXPECT_EQ(t.toObject().value("refused").toInt(-1), 0)
            << t.toObject().value("table").toString().toStdString();

    // A direct connection, not through qvimp, to see what the server really holds.
    db::Connection direct(QStringLiteral("DriverID=FB\r\nServer=%1\r\nDatabase=%2\r\n"
                                         "user_name=%3\r\npassword=%4")
                              .arg(server, target, qvtest::serverSetting("QV_TEST_FB_USER"),
                                   qvtest::serverSetting("QV_TEST_FB_PASSWORD")));
    for (const char* table : {"anagrafica", "cartelle", "clinica", "contab", "immagini"}) {
        db::Query q(direct, QString("select count(*) from %1").arg(table));
        EXPECT_EQ(q.firstInt(), 0) << table;
    }
    direct.disconnect();
    // The file is removed from the server's folder so the next run starts from a fresh copy.
    QFile::remove(target);
}
