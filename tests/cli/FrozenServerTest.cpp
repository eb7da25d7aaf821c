// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"
#include "support/FreezingProxy.h"
#include "support/TempFirebird.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Reads standard error until it holds text, the process ends or time runs out.
bool waitForErr(QProcess& p, QByteArray& err, const char* text, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!err.contains(text) && p.state() == QProcess::Running && clock.elapsed() < ms) {
        p.waitForReadyRead(200);
        err += p.readAllStandardError();
    }
    return err.contains(text);
}

} // namespace

// A server that stops answering in the middle of a table: the first Ctrl-C
// (or SIGTERM) cannot get through, so the operator is told to press it
// again, and the second stop signal ends the run at once with its report,
// which names the first.
TEST(FrozenServer, SecondInterruptEndsAtOnceWithTheReport) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    struct Case {
        const char* name;
        int first, second;
        const char* stoppedBy;
    };
    const Case cases[] = {
        {"two Ctrl-C", SIGINT, SIGINT, "stopped by the operator"},
        {"SIGTERM then SIGHUP", SIGTERM, SIGHUP, "stopped by SIGTERM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString target = qvtest::sampleTargetOnServer(dir.path(), 1000);
        ASSERT_FALSE(target.isEmpty());
        const QString server = qvtest::serverSetting("QV_TEST_FB_SERVER");
        qvtest::FreezingProxy proxy(static_cast<std::uint16_t>(server.section('/', 1).toUInt()));
        const QString report = QDir(dir.path()).filePath("report.json");
        QProcess qvimp;
        qvtest::startServerImport(qvimp, dir.path(), target,
                                  QStringLiteral("127.0.0.1/%1").arg(proxy.port()), report);
        ASSERT_TRUE(qvimp.waitForStarted());
        QByteArray err;
        ASSERT_TRUE(waitForErr(qvimp, err, "CLINICA: 0/", 120000)) << err.toStdString();
        proxy.freeze();

        ::kill(static_cast<pid_t>(qvimp.processId()), c.first);
        EXPECT_TRUE(waitForErr(qvimp, err, "waiting for the database server", 15000))
            << err.toStdString();
        ASSERT_EQ(qvimp.state(), QProcess::Running)
            << "the run ended although the server is frozen";

        ::kill(static_cast<pid_t>(qvimp.processId()), c.second);
        ASSERT_TRUE(qvimp.waitForFinished(15000));
        err += qvimp.readAllStandardError();
        EXPECT_EQ(qvimp.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(qvimp.exitCode(), 1);
        EXPECT_TRUE(err.contains(c.stoppedBy)) << err.toStdString();

        QFile f(report);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QJsonObject json = QJsonDocument::fromJson(f.readAll()).object();
        EXPECT_FALSE(json.value("completed").toBool(true));
        EXPECT_EQ(json.value("status").toInt(), 1);
        EXPECT_TRUE(json.value("error").toString().startsWith(c.stoppedBy))
            << json.value("error").toString().toStdString();
    }
}
