// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"
#include "support/TempFirebird.h"

#include <QUuid>
#include <gtest/gtest.h>
#include <unistd.h>

using qvtest::CliRun;
using qvtest::Practice;
using qvtest::runCli;

namespace {

// One database under another name is refused before anything is written,
// and is not compared with itself, whatever the name: the engine tells, not
// the path.
TEST(ImportCommand, TheSameDatabaseUnderAnotherNameIsRefused) {
    struct Case {
        const char* name;
        // Another name for the file.
        std::function<QString(const Practice&, const QString&)> alias;
    };
    const Case cases[] = {
        {"symbolic link",
         [](const Practice& p, const QString& file) {
             const QString link = p.path("collegamento-" + QFileInfo(file).fileName());
             QFile::link(file, link);
             return link;
         }},
        {"hard link",
         [](const Practice& p, const QString& file) {
             const QString link = p.path("stesso-" + QFileInfo(file).fileName());
             // POSIX link() makes a second directory entry for the same file. The test requires it
             // to succeed, or the case would check nothing.
             EXPECT_EQ(::link(file.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
             return link;
         }},
        {"relative path",
         [](const Practice&, const QString& file) {
             // Relative to the test's current directory, so the text differs from the absolute
             // path the practice gives.
             return QDir::current().relativeFilePath(file);
         }},
        {"a detour through ..",
         [](const Practice& p, const QString& file) {
             // The folder is created so that "sub/.." passes through a directory that exists.
             QDir(p.path(".")).mkdir("sub");
             return p.path("sub/../") + QFileInfo(file).fileName();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Practice p;
        // Chart count and total diary length are taken before the runs. Any write into the source
        // through the alias would show as a change at the end.
        const std::int64_t charts = p.count(p.sourcePatients(), "select count(*) from cartelle");
        const QString diaries = QString::number(
            p.count(p.sourcePatients(), "select sum(char_length(note_cliniche)) from cartelle"));
        // Each name made once: a second link of the same name would fail.
        QHash<QString, QString> aliases;
        // pazienti and verifica both use the patient file, so its alias is made once and reused
        // for the second command.
        for (const auto& [command, file] : {qMakePair(QString("pazienti"), p.sourcePatients()),
                                            qMakePair(QString("prezzi"), p.sourceConfig()),
                                            qMakePair(QString("verifica"), p.sourcePatients())}) {
            if (!aliases.contains(file))
                aliases.insert(file, c.alias(p, file));
            const CliRun r = runCli({command, "--source", file, "--target", aliases.value(file)});
            // Status 2 marks the same-database refusal, apart from status 1 for the failures
            // tested elsewhere.
            EXPECT_EQ(r.status, 2) << command.toStdString() << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("the source and the target are the same database"))
                << r.err.toStdString();
        }
        EXPECT_EQ(p.count(p.sourcePatients(), "select count(*) from cartelle"), charts);
        EXPECT_EQ(QString::number(p.count(p.sourcePatients(),
                                          "select sum(char_length(note_cliniche)) from cartelle")),
                  diaries);
        // The source configuration still has CODICI rows, so prezzi dropped nothing through the
        // alias.
        EXPECT_GT(p.count(p.sourceConfig(), "select count(*) from codici"), 0);
    }
}

// Through a server, 127.0.0.1 and localhost name the same server.
TEST(ServerImport, TwoNamesOfOneServerAreOneDatabase) {
    // The test needs the QV_TEST_FB_SERVER setting.
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    Practice p;
    const QString file = qvtest::serverFileName();
    // The sample patient file is copied to a name in the server's folder, so that both host
    // spellings reach the same file.
    ASSERT_TRUE(QFile::copy(p.sourcePatients(), file));
    const QString host = qvtest::serverSetting("QV_TEST_FB_SERVER");
    QString other = host;
    other.replace("127.0.0.1", "localhost");
    ASSERT_NE(other, host);
    const QString password =
        p.writeFile("pw.txt", qvtest::serverSetting("QV_TEST_FB_PASSWORD").toUtf8() + "\n");
    // Both commands get the same file under two host names and must refuse with status 2.
    for (const QString command : {"pazienti", "verifica"}) {
        const CliRun r =
            runCli({command, "--source", file, "--source-host", host, "--target", file,
                    "--target-host", other, "--user", qvtest::serverSetting("QV_TEST_FB_USER"),
                    "--password-file", password});
        EXPECT_EQ(r.status, 2) << command.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("the same database")) << r.err.toStdString();
    }
    // The server-side copy is removed by hand, since it is outside the practice folder.
    QFile::remove(file);
}

} // namespace
