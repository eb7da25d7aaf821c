// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"
#include "support/TempFirebird.h"

#include "db/Query.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <algorithm>
#include <gtest/gtest.h>

using qvtest::CliRun;
using qvtest::Practice;
using qvtest::runCli;

namespace {

// A copy of the sample source configuration in the test server's folder.
QString serverCopy(const Practice& p) {
    // A fresh file name in the server's folder; the copy's result is not checked.
    const QString file = qvtest::serverFileName();
    QFile::copy(p.sourceConfig(), file);
    return file;
}

QString serverFile(const QString& copyOf) {
    const QString file = qvtest::serverFileName();
    QFile::copy(copyOf, file);
    return file;
}

// The report without where the databases were and how long each phase took.
QJsonObject reportOf(const QString& path) {
    // Source and target locations and phase timings differ between an embedded run and a server
    // run. Removing them leaves what must match exactly.
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QJsonObject json = QJsonDocument::fromJson(f.readAll()).object();
    json.remove("source");
    json.remove("target");
    json.remove("phases");
    return json;
}

// Every row of the five tables as text, sorted.
std::vector<std::string> contentOf(db::Connection& c) {
    // Each value becomes the hex of its bytes, or <null>, prefixed by its table name. Rows are
    // then sorted, so the comparison ignores row order and compares text byte for byte.
    std::vector<std::string> rows;
    for (const char* table : {"ANAGRAFICA", "CARTELLE", "CLINICA", "CONTAB", "IMMAGINI"}) {
        db::Query q(c, QStringLiteral("select * from ") + table);
        for (q.open(); !q.eof(); q.next()) {
            QStringList values{table};
            for (int i = 0; i < q.fieldCount(); ++i) {
                const db::Value& v = q.field(i).asValue();
                values << (v.isNull() ? QStringLiteral("<null>")
                                      : QString::fromLatin1(v.asBytes().toHex()));
            }
            rows.push_back(values.join('|').toStdString());
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// Through a server the rows go in groups and short blobs come inside the
// rows; the target and the run's report end as the embedded engine makes
// them: the same rows, keys drawn by the triggers, refusals with their
// messages, converted notes and generators.
TEST(ServerImport, PatientFileThroughAServerEndsAsEmbedded) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    Practice p;
    const QString host = qvtest::serverSetting("QV_TEST_FB_SERVER");
    const QString user = qvtest::serverSetting("QV_TEST_FB_USER");
    const QString password = qvtest::serverSetting("QV_TEST_FB_PASSWORD");
    const QString passwordFile = p.writeFile("password.txt", password.toUtf8() + "\n");
    const QString source = serverFile(p.sourcePatients());
    const QString target = serverFile(p.targetPatients());

    // Both runs use --no-verify, so the two reports cover the import alone and can be compared
    // whole.
    const CliRun embedded =
        runCli({"pazienti", "--source", p.sourcePatients(), "--target", p.targetPatients(),
                "--report", p.path("embedded.json"), "--no-verify"});
    ASSERT_EQ(embedded.status, 3) << embedded.err.toStdString();
    const CliRun remote = runCli({"pazienti", "--source", source, "--source-host", host, "--target",
                                  target, "--target-host", host, "--user", user, "--password-file",
                                  passwordFile, "--report", p.path("server.json"), "--no-verify"});
    ASSERT_EQ(remote.status, 3) << remote.err.toStdString();

    const QJsonObject expected = reportOf(p.path("embedded.json"));
    // Nonempty refusals and converted notes keep the report comparison from passing on two empty
    // reports.
    EXPECT_FALSE(expected["refused"].toArray().isEmpty());
    EXPECT_GT(expected["notesConverted"].toInt(), 0);
    EXPECT_EQ(reportOf(p.path("server.json")), expected);

    // A direct server connection reads the target the server run wrote, so its rows can be set
    // against the embedded target's rows.
    db::Connection server(
        QStringLiteral("DriverID=FB\r\nServer=%1\r\nDatabase=%2\r\nuser_name=%3\r\npassword=%4")
            .arg(host, target, user, password));
    const std::vector<std::string> got = contentOf(server);
    EXPECT_EQ(got, contentOf(*p.open(p.targetPatients())));
    EXPECT_FALSE(got.empty());
    // Disconnected before the server-side files are removed.
    server.disconnect();
    QFile::remove(source);
    QFile::remove(target);
}

TEST(ServerImport, SourceOnAServerWithTheRightAndAWrongPassword) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    Practice p;
    const QString source = serverCopy(p);
    const QString host = qvtest::serverSetting("QV_TEST_FB_SERVER");
    const QString user = qvtest::serverSetting("QV_TEST_FB_USER");
    const QString right =
        p.writeFile("right.txt", qvtest::serverSetting("QV_TEST_FB_PASSWORD").toUtf8() + "\n");
    // The wrong password's text is checked below against both outputs.
    const QString wrong = p.writeFile("wrong.txt", "Sbagliata-4471\n");

    const CliRun refused = runCli({"prezzi", "--source", source, "--source-host", host, "--target",
                                   p.targetConfig(), "--user", user, "--password-file", wrong});
    EXPECT_EQ(refused.status, 1);
    // The refusal names the file and the host.
    EXPECT_TRUE(refused.err.contains("cannot open the source configuration database \"" + source +
                                     "\" on " + host))
        << refused.err.toStdString();
    // The password text must not be echoed on either stream.
    EXPECT_FALSE(refused.err.contains("Sbagliata-4471"));
    EXPECT_FALSE(refused.out.contains("Sbagliata-4471"));
    // Nothing was dropped in the target.
    EXPECT_EQ(p.count(p.targetConfig(), "select count(*) from rdb$relation_fields where "
                                        "rdb$relation_name = 'CODICI' and rdb$field_name = "
                                        "'PREZZOTOT'"),
              0);

    const CliRun done = runCli({"prezzi", "--source", source, "--source-host", host, "--target",
                                p.targetConfig(), "--user", user, "--password-file", right});
    // With the right password the run completes, with status 3 for the sample's refused rows.
    EXPECT_EQ(done.status, 3) << done.err.toStdString();
    // CODICI now has PREZZOTOT, with rows equal to PREZZO.
    EXPECT_GT(p.count(p.targetConfig(), "select count(*) from codici where prezzotot = prezzo"), 0);
    QFile::remove(source);
}
