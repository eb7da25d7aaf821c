// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "support/FreezingProxy.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

bool waitForErr(QProcess& p, QByteArray& err, const char* text, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!err.contains(text) && p.state() == QProcess::Running && clock.elapsed() < ms) {
        p.waitForReadyRead(200);
        err += p.readAllStandardError();
    }
    return err.contains(text);
}

// Whether the target's commit trigger has begun waiting, read afresh.
bool commitWaiting(const QString& target) {
    db::Connection c(qvtest::serverParams(target));
    const bool seen = db::Query(c, "select count(*) from seen").firstInt() > 0;
    c.disconnect();
    return seen;
}

// Waits until qvimp's commit is held by the target's trigger, then ends qvimp
// there: kill -9, or Ctrl-C and, while the commit still waits, a second one,
// which must end it with the outcome unknown. err: what it wrote then.
void endAtTheHeldCommit(QProcess& qvimp, const QString& target, bool kill, QByteArray& err) {
    ASSERT_TRUE(qvimp.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (!commitWaiting(target) && qvimp.state() == QProcess::Running && clock.elapsed() < 120000)
        QThread::msleep(50);
    ASSERT_EQ(qvimp.state(), QProcess::Running) << qvimp.readAllStandardError().toStdString();

    const pid_t pid = static_cast<pid_t>(qvimp.processId());
    if (kill) {
        ::kill(pid, SIGKILL);
        ASSERT_TRUE(qvimp.waitForFinished(15000));
        return;
    }
    ::kill(pid, SIGINT);
    EXPECT_TRUE(waitForErr(qvimp, err, "waiting for the database server", 15000))
        << err.toStdString();
    ASSERT_EQ(qvimp.state(), QProcess::Running) << "the commit was cut";
    ::kill(pid, SIGINT);
    ASSERT_TRUE(qvimp.waitForFinished(15000));
    err += qvimp.readAllStandardError();
    EXPECT_EQ(qvimp.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(qvimp.exitCode(), 1);
    EXPECT_TRUE(err.contains("outcome unknown")) << err.toStdString();
    EXPECT_FALSE(err.contains("undoes")) << err.toStdString();
}

} // namespace

// The server takes the commit and does not answer (a commit trigger waits for
// the test): a second Ctrl-C then, or a kill, leaves the outcome
// unknown, and the words and the report say so, with "qvimp verifica" to
// settle it; never that the server undoes the run.
TEST(EndOfRun, ARunEndedWhileTheServerCommitsLeavesTheOutcomeUnknown) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    struct Case {
        const char* name;
        bool kill; // kill -9 instead of two Ctrl-C
    };
    for (const Case& c : {Case{"second Ctrl-C", false}, Case{"kill -9", true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString target = qvtest::sampleTargetOnServer(dir.path(), 30);
        ASSERT_FALSE(target.isEmpty());
        // The run's commit fires the trigger, which says so and then waits
        // until the test opens the gate; every commit after that passes.
        db::Connection gate(qvtest::serverParams(target));
        for (const char* sql :
             {"create table gate_open (id integer)", "create table seen (id integer)",
              "create trigger hold_commit on transaction commit as"
              " declare open_ integer = 0; begin"
              " if (exists(select 1 from gate_open) or not exists(select 1 from anagrafica))"
              " then exit;"
              " in autonomous transaction do insert into seen values (1);"
              " while (open_ = 0) do"
              " in autonomous transaction do select count(*) from gate_open into :open_; end"})
            gate.execute(sql);
        struct Opened {
            db::Connection& gate;
            ~Opened() {
                gate.execute("insert into gate_open values (1)");
                gate.disconnect();
            }
        } opened{gate};

        const QString report = QDir(dir.path()).filePath("report.json");
        QProcess qvimp;
        qvtest::startServerImport(qvimp, dir.path(), target,
                                  qvtest::serverSetting("QV_TEST_FB_SERVER"), report);
        QByteArray err;
        ASSERT_NO_FATAL_FAILURE(endAtTheHeldCommit(qvimp, target, c.kill, err));
        if (!c.kill)
            EXPECT_TRUE(err.contains("qvimp verifica")) << err.toStdString();

        QFile f(report);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QJsonObject json = QJsonDocument::fromJson(f.readAll()).object();
        EXPECT_FALSE(json.value("completed").toBool(true));
        EXPECT_TRUE(json.value("outcomeUnknown").toBool());
        EXPECT_TRUE(json.value("error").toString().contains("qvimp verifica"))
            << json.value("error").toString().toStdString();
        // A killed run has no status: it never ended.
        EXPECT_EQ(json.contains("status"), !c.kill);
        if (!c.kill)
            EXPECT_EQ(json.value("status").toInt(), 1);

        QFile::remove(target);
    }
}

// The link to the server is cut in the middle of a table: the server undoes
// the rows, but the run cannot set the generators back, and qvimp names them
// with their values instead of saying that the target is as it was.
TEST(EndOfRun, ALinkLostBeforeTheCommitNamesTheGeneratorsNotSetBack) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    QTemporaryDir dir;
    const QString target = qvtest::sampleTargetOnServer(dir.path(), 1000);
    ASSERT_FALSE(target.isEmpty());
    const QString server = qvtest::serverSetting("QV_TEST_FB_SERVER");
    auto proxy = std::make_unique<qvtest::FreezingProxy>(
        static_cast<std::uint16_t>(server.section('/', 1).toUInt()));
    const QString report = QDir(dir.path()).filePath("report.json");
    QProcess qvimp;
    qvtest::startServerImport(qvimp, dir.path(), target,
                              QStringLiteral("127.0.0.1/%1").arg(proxy->port()), report);
    ASSERT_TRUE(qvimp.waitForStarted());
    QByteArray err;
    ASSERT_TRUE(waitForErr(qvimp, err, "CLINICA: 0/", 120000)) << err.toStdString();
    proxy.reset(); // closes every connection it relays, and takes no new one
    ASSERT_TRUE(qvimp.waitForFinished(60000));
    err += qvimp.readAllStandardError();
    EXPECT_EQ(qvimp.exitCode(), 1);
    EXPECT_TRUE(err.contains("these generators could not be set back")) << err.toStdString();
    EXPECT_TRUE(err.contains("cod_an_gen (before the run 0)")) << err.toStdString();
    EXPECT_FALSE(err.contains("is as it was")) << err.toStdString();

    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(json.value("status").toInt(), 1);
    EXPECT_FALSE(json.value("outcomeUnknown").toBool(true));
    EXPECT_EQ(json.value("generatorsNotRestored").toArray().size(), 7);
    EXPECT_EQ(qvtest::serverRowCounts(target, {"anagrafica"}), QList<std::int64_t>({0}));
    QFile::remove(target);
}

// A price list's commit that the server takes and does not answer (a commit
// trigger waits while the transaction holds CODICI's new rows): a second
// Ctrl-C then, or a kill, leaves that list's outcome unknown, and the words
// and the report say so and name it, never that the server undoes the run.
TEST(EndOfRun, ARunEndedWhileAPriceListCommitsLeavesItsOutcomeUnknown) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    struct Case {
        const char* name;
        bool kill; // kill -9 instead of two Ctrl-C
    };
    for (const Case& c : {Case{"second Ctrl-C", false}, Case{"kill -9", true}}) {
        SCOPED_TRACE(c.name);
        qvtest::Practice p;
        const QString target = qvtest::serverFileName();
        ASSERT_TRUE(QFile::copy(p.targetConfig(), target));
        {
            // An attachment that has used CODICI keeps the import from
            // dropping it: this one ends here.
            db::Connection empty(qvtest::serverParams(target));
            empty.execute("delete from codici");
            empty.disconnect();
        }
        db::Connection gate(qvtest::serverParams(target));
        // Only qvimp's transactions read CODICI, and by its name at run
        // time: a trigger that named it would keep it from being dropped.
        for (const char* sql :
             {"create table gate_open (id integer)", "create table seen (id integer)",
              "create trigger hold_commit on transaction commit as"
              " declare open_ integer = 0; declare rows_ integer = 0; begin"
              " if (exists(select 1 from gate_open)) then exit;"
              " if (not exists(select 1 from mon$attachments where mon$attachment_id ="
              " current_connection and mon$remote_process containing 'qvimp')) then exit;"
              " begin execute statement 'select count(*) from codici' into :rows_;"
              " when any do rows_ = 0; end"
              " if (rows_ = 0) then exit;"
              " in autonomous transaction do insert into seen values (1);"
              " while (open_ = 0) do"
              " in autonomous transaction do select count(*) from gate_open into :open_; end"})
            gate.execute(sql);
        struct Opened {
            db::Connection& gate;
            ~Opened() {
                gate.execute("insert into gate_open values (1)");
                gate.disconnect();
            }
        } opened{gate};

        const QString password =
            p.writeFile("pw.txt", qvtest::serverSetting("QV_TEST_FB_PASSWORD").toUtf8() + "\n");
        const QString report = p.path("report.json");
        QProcess qvimp;
        qvimp.setReadChannel(QProcess::StandardError);
        qvimp.setProcessEnvironment(qvtest::childEnvironment());
        qvimp.start(QStringLiteral(QV_QVIMP_PATH),
                    {"prezzi", "--source", p.sourceConfig(), "--target", target, "--target-host",
                     qvtest::serverSetting("QV_TEST_FB_SERVER"), "--user",
                     qvtest::serverSetting("QV_TEST_FB_USER"), "--password-file", password,
                     "--report", report});
        QByteArray err;
        ASSERT_NO_FATAL_FAILURE(endAtTheHeldCommit(qvimp, target, c.kill, err));
        if (!c.kill)
            EXPECT_TRUE(err.contains("price list CODICI had been sent")) << err.toStdString();

        const QJsonObject json = qvtest::readJson(report);
        EXPECT_FALSE(json.value("completed").toBool(true));
        EXPECT_TRUE(json.value("outcomeUnknown").toBool());
        EXPECT_TRUE(json.value("error").toString().contains("price list CODICI had been sent"))
            << json.value("error").toString().toStdString();
        EXPECT_EQ(json.contains("status"), !c.kill);
        if (!c.kill)
            EXPECT_EQ(json.value("status").toInt(), 1);
        QFile::remove(target);
    }
}
