// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"
#include "diagnosis/Holder.h"
#include "support/TempFirebird.h"

#include <QProcess>
#include <QRegularExpression>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>

using qvtest::CliRun;
using qvtest::Practice;
using qvtest::runCli;

namespace {

// Two imports into one target through a server: the second, started while
// the first holds its transaction, is refused at once and writes nothing;
// the first then ends as if alone.
TEST(ServerImport, ASecondImportIntoTheSameTargetIsRefused) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    Practice p;
    const QString target = qvtest::serverFileName();
    // The first treatment the first run stores says so in a table of its
    // own (committed apart, so the test sees it) and then waits there until
    // the test lets it go, up to a minute: the first run is surely inside its
    // transaction when the second starts, however slow the machine.
    p.execute(p.targetPatients(),
              {"create table prova_segnale (fase integer)",
               "create trigger clinica_lenta for clinica before insert position 10 as"
               " declare i integer; declare giri integer = 0; declare via integer = 0;"
               " begin"
               " if (rdb$get_context('USER_TRANSACTION', 'lenta') is null) then begin"
               " rdb$set_context('USER_TRANSACTION', 'lenta', '1');"
               " in autonomous transaction do insert into prova_segnale values (1);"
               " while (via = 0 and giri < 6000) do begin"
               " i = 0; while (i < 100000) do i = i + 1; giri = giri + 1;"
               " in autonomous transaction do"
               " select count(*) from prova_segnale where fase = 2 into :via;"
               " end end end"});
    ASSERT_TRUE(QFile::copy(p.targetPatients(), target));
    const QString host = qvtest::serverSetting("QV_TEST_FB_SERVER");
    const QString password =
        p.writeFile("pw.txt", qvtest::serverSetting("QV_TEST_FB_PASSWORD").toUtf8() + "\n");
    const QStringList args = {"pazienti",
                              "--source",
                              p.sourcePatients(),
                              "--target",
                              target,
                              "--target-host",
                              host,
                              "--user",
                              qvtest::serverSetting("QV_TEST_FB_USER"),
                              "--password-file",
                              password};

    db::Connection c(
        QStringLiteral("DriverID=FB\r\nServer=%1\r\nDatabase=%2\r\nuser_name=%3\r\npassword=%4")
            .arg(host, target, qvtest::serverSetting("QV_TEST_FB_USER"),
                 qvtest::serverSetting("QV_TEST_FB_PASSWORD")));
    ASSERT_TRUE(QFile::copy(p.sourcePatients(), p.path("kardelo_copia.fdb")));
    QProcess first;
    first.setProcessEnvironment(qvtest::childEnvironment());
    first.start(QV_QVIMP_PATH, args);
    ASSERT_TRUE(first.waitForStarted());
    const auto signalled = [&](int phase) {
        db::Query q(c, QString("select count(*) from prova_segnale where fase = %1").arg(phase));
        return q.firstInt() > 0;
    };
    // Waiting on the process, not sleeping, so that its end is noticed.
    while (!signalled(1) && !first.waitForFinished(20))
        ;
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString()
                                                << first.readAllStandardOutput().toStdString();
    // Held still in the middle of its transaction.
    ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);

    // Its own copy of the source: the embedded engine of the first process
    // keeps the source file to itself.
    QStringList secondArgs = args;
    secondArgs[2] = p.path("kardelo_copia.fdb");
    const CliRun second = runCli(secondArgs);
    EXPECT_EQ(second.status, 1);
    // The server names the first run's program; said once, with the engine's words.
    EXPECT_TRUE(second.err.contains("another import (qvimp on ")) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains("is writing into the target patient file"))
        << second.err.toStdString();
    EXPECT_EQ(second.err.count("another"), 1) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains("lock")) << second.err.toStdString();
    EXPECT_FALSE(second.out.contains("terminata con successo"));

    c.execute("insert into prova_segnale values (2)");
    ::kill(static_cast<pid_t>(first.processId()), SIGCONT);
    ASSERT_TRUE(first.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 3) << first.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(first.readAllStandardOutput());

    // Nothing doubled: the target holds what the first run says it stored.
    for (const char* table : {"ANAGRAFICA", "IMMAGINI"}) {
        const QRegularExpression line(QString("^%1 +[0-9,]+ +([0-9,]+) ").arg(table),
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = line.match(out);
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        db::Query q(c, QString("select count(*) from %1").arg(table));
        EXPECT_EQ(q.firstInt(), m.captured(1).remove(',').toLongLong()) << table;
    }
    c.disconnect();
    QFile::remove(target);
}

// Two local imports into one target: the engine of the first keeps the file
// to itself, and the second names that import as what holds it, with no
// word of a server.
TEST(LocalImport, ASecondLocalImportNamesTheFirstAsTheHolder) {
    Practice p;
    qvtest::slowFirstTreatment(p);
    ASSERT_TRUE(QFile::copy(p.sourcePatients(), p.path("kardelo_copia.fdb")));
    QProcess first;
    first.setProcessEnvironment(qvtest::childEnvironment());
    first.start(QV_QVIMP_PATH,
                {"pazienti", "--source", p.sourcePatients(), "--target", p.targetPatients()});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(qvtest::freezeOnceHolding(first, p.targetPatients()))
        << first.readAllStandardError().toStdString();
    const qint64 pid = first.processId();
    const CliRun second = runCli(
        {"pazienti", "--source", p.path("kardelo_copia.fdb"), "--target", p.targetPatients()});
    ::kill(static_cast<pid_t>(pid), SIGCONT);
    ASSERT_TRUE(first.waitForFinished(120000));

    EXPECT_NE(second.status, 0);
    EXPECT_TRUE(
        second.err.contains(QString("another import on this machine (qvimp, process %1)").arg(pid)))
        << second.err.toStdString();
    EXPECT_TRUE(second.err.contains("Wait for that import to end")) << second.err.toStdString();
    EXPECT_FALSE(second.err.contains("--target-host")) << second.err.toStdString();
    EXPECT_FALSE(second.err.contains("server")) << second.err.toStdString();
    EXPECT_EQ(first.exitCode(), 3) << first.readAllStandardError().toStdString();
}

} // namespace
