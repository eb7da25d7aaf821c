// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

// The report is there from the start and says the run did not finish, so a
// run killed half way never leaves an earlier run's "completed" report beside
// a changed target.
TEST(ImportCommand, KilledRunLeavesAReportThatDidNotFinish) {
    QTemporaryDir dir;
    sample::SampleSettings settings;
    settings.folder = dir.path();
    settings.patients = 10000; // still copying when the process is frozen
    sample::createSampleDatabases(settings);
    const QString source = QDir(dir.path()).filePath("kardelo_pazienti.fdb");
    const QString target = QDir(dir.path()).filePath("quelvar_pazienti.fdb");
    const QString report = QDir(dir.path()).filePath("report.json");
    {
        QFile earlier(report);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write(R"({"command": "pazienti", "completed": true, "status": 0})");
    }

    QProcess qvimp;
    qvimp.setReadChannel(QProcess::StandardError);
    qvimp.setProcessEnvironment(qvtest::childEnvironment());
    qvimp.start(QV_QVIMP_PATH,
                {"pazienti", "--source", source, "--target", target, "--report", report});
    ASSERT_TRUE(qvimp.waitForStarted());
    QByteArray err;
    while (!err.contains("ANAGRAFICA: ") && qvimp.state() == QProcess::Running) {
        qvimp.waitForReadyRead(1000);
        err += qvimp.readAllStandardError();
    }
    ASSERT_EQ(qvimp.state(), QProcess::Running) << err.toStdString();
    const auto pid = static_cast<pid_t>(qvimp.processId());
    ::kill(pid, SIGSTOP);
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(qvimp.waitForFinished(60000));

    EXPECT_EQ(json["command"].toString(), "pazienti");
    EXPECT_EQ(json["target"].toObject()["file"].toString(), target);
    EXPECT_FALSE(json["completed"].toBool(true));
    EXPECT_FALSE(json.contains("status"));
    EXPECT_TRUE(json["tables"].toArray().isEmpty());
    // Nothing of the frozen run's temporary file is taken for the report.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object(), json);
}
