// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"

#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// One practice large enough that CLINICA, the largest table, and the notes
// are still being worked on when the signal comes, also on a fast machine.
// Made once; each run works on a copy of the empty target.
const QString& largeSample() {
    static QTemporaryDir dir;
    static const bool made = [] {
        sample::SampleSettings settings;
        settings.folder = dir.path();
        settings.patients = 10000;
        sample::createSampleDatabases(settings);
        return true;
    }();
    static const QString path = made ? dir.path() : QString();
    return path;
}

QString sampleFile(const char* name) {
    return QDir(largeSample()).filePath(QLatin1String(name));
}

struct Finished {
    int status = -1;
    QProcess::ExitStatus how = QProcess::NormalExit;
    QString out, err;
};

// Waits for a started qvimp; with a signal, sent once standard error shows
// `when`.
Finished finish(QProcess& qvimp, int signal, const QByteArray& when) {
    EXPECT_TRUE(qvimp.waitForStarted());
    QByteArray err;
    if (signal != 0) {
        while (!err.contains(when) && qvimp.state() == QProcess::Running) {
            qvimp.waitForReadyRead(1000);
            err += qvimp.readAllStandardError();
        }
        EXPECT_EQ(qvimp.state(), QProcess::Running) << "ended before " << when.toStdString();
        ::kill(static_cast<pid_t>(qvimp.processId()), signal);
        // The step must still have been running: a signal after its end
        // would test something else.
        err += qvimp.readAllStandardError();
        const QByteArray step = when.left(when.indexOf(':'));
        EXPECT_FALSE(QString::fromUtf8(err).contains(QRegularExpression(
            "^" + step + ": ([0-9,]+)/\\1 ", QRegularExpression::MultilineOption)))
            << "the signal came after " << step.toStdString() << " ended";
    }
    EXPECT_TRUE(qvimp.waitForFinished(300000));
    err += qvimp.readAllStandardError();
    return {qvimp.exitCode(), qvimp.exitStatus(), QString::fromUtf8(qvimp.readAllStandardOutput()),
            QString::fromUtf8(err)};
}

// qvimp pazienti into target, its report in `report` when one is named.
Finished import(const QString& target, int signal = 0, const QByteArray& when = {},
                const QString& report = {}) {
    QProcess qvimp;
    QStringList args{"pazienti", "--source", sampleFile("kardelo_pazienti.fdb"), "--target",
                     target};
    if (!report.isEmpty())
        args << "--report" << report;
    // Progress comes on standard error: waiting for it there wakes the test
    // at each line, not once a second.
    qvimp.setReadChannel(QProcess::StandardError);
    qvimp.setProcessEnvironment(qvtest::childEnvironment());
    qvimp.start(QV_QVIMP_PATH, args);
    return finish(qvimp, signal, when);
}

// What qvimp says stopped it.
const char* stoppedBy(int signal) {
    switch (signal) {
    case SIGTERM:
        return "stopped by SIGTERM";
    case SIGHUP:
        return "stopped by SIGHUP";
    default:
        return "stopped by the operator";
    }
}

// A run ended by a stop signal: exit 1, the words and the report say who
// stopped it and that nothing was written.
void expectStopped(const Finished& cut, int signal, const QString& report) {
    EXPECT_EQ(cut.how, QProcess::NormalExit);
    EXPECT_EQ(cut.status, 1);
    EXPECT_TRUE(cut.err.contains(stoppedBy(signal))) << cut.err.toStdString();
    EXPECT_TRUE(cut.err.contains("nothing was written")) << cut.err.toStdString();
    EXPECT_FALSE(cut.err.contains("error", Qt::CaseInsensitive)) << cut.err.toStdString();
    EXPECT_TRUE(cut.out.contains(
        QRegularExpression("^CLINICA \\(stopped\\) ", QRegularExpression::MultilineOption)))
        << cut.out.toStdString();
    EXPECT_FALSE(cut.out.contains("terminata con successo"));
    const QJsonObject json = qvtest::readJson(report);
    EXPECT_EQ(json.value("status").toInt(), 1);
    EXPECT_FALSE(json.value("completed").toBool(true));
    EXPECT_FALSE(json.value("outcomeUnknown").toBool(true));
    EXPECT_TRUE(json.value("error").toString().startsWith(stoppedBy(signal)))
        << json.value("error").toString().toStdString();
}

std::int64_t rowsIn(const QString& file, const QString& table) {
    db::Connection c(QStringLiteral("DriverID=FB\r\nDatabase=%1\r\nuser_name=SYSDBA").arg(file));
    db::Query q(c, "select count(*) from " + table);
    return q.firstInt();
}

QString freshTarget(const QTemporaryDir& dir, const char* name) {
    const QString target = dir.filePath(QLatin1String(name));
    QFile::copy(sampleFile("quelvar_pazienti.fdb"), target);
    return target;
}

// A run stopped (Ctrl-C, a service manager's SIGTERM, a closed terminal's
// SIGHUP) or killed in the middle of a table or of the notes leaves the
// target empty, and the next run gives what an unbroken run gives.
TEST(ImportCommand, AStoppedOrKilledRunLeavesTheTargetAsItWas) {
    QTemporaryDir dir;
    const Finished unbroken = import(freshTarget(dir, "unbroken.fdb"));
    ASSERT_EQ(unbroken.status, 3) << unbroken.err.toStdString();

    struct Case {
        const char* name;
        int signal;
        QByteArray when;
    };
    const Case cases[] = {
        {"Ctrl-C in CLINICA", SIGINT, "CLINICA: 0/"},
        {"SIGTERM in CLINICA", SIGTERM, "CLINICA: 0/"},
        {"SIGHUP in CLINICA", SIGHUP, "CLINICA: 0/"},
        {"killed in CLINICA", SIGKILL, "CLINICA: 0/"},
        {"killed in the notes", SIGKILL, "note: 0/"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = freshTarget(dir, QByteArray("t" + QByteArray::number(++n) + ".fdb"));
        const QString report = dir.filePath(QString("t%1.json").arg(n));
        const Finished cut = import(target, c.signal, c.when, report);
        if (c.signal != SIGKILL) {
            expectStopped(cut, c.signal, report);
        } else {
            EXPECT_EQ(cut.how, QProcess::CrashExit);
        }
        for (const char* table : {"ANAGRAFICA", "CARTELLE", "CLINICA", "CONTAB", "IMMAGINI"})
            EXPECT_EQ(rowsIn(target, table), 0) << table;

        const Finished again = import(target);
        EXPECT_EQ(again.status, unbroken.status) << again.err.toStdString();
        EXPECT_EQ(again.out, unbroken.out);
    }
}

// The same stops through the test server: the server undoes the run, and
// qvimp ends as it does on a local file.
TEST(ImportCommand, AStopSignalThroughAServerLeavesTheTargetAsItWas) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(stoppedBy(signal));
        QTemporaryDir dir;
        const QString target = qvtest::serverFileName();
        ASSERT_TRUE(QFile::copy(sampleFile("quelvar_pazienti.fdb"), target));
        const QString report = dir.filePath("report.json");
        QProcess qvimp;
        qvtest::startServerImport(qvimp, largeSample(), target,
                                  qvtest::serverSetting("QV_TEST_FB_SERVER"), report);
        const Finished cut = finish(qvimp, signal, "CLINICA: 0/");
        expectStopped(cut, signal, report);
        db::Connection c(qvtest::serverParams(target));
        for (const char* table : {"ANAGRAFICA", "CARTELLE", "CLINICA", "CONTAB", "IMMAGINI"})
            EXPECT_EQ(db::Query(c, QString("select count(*) from ") + table).firstInt(), 0)
                << table;
        c.disconnect();
        QFile::remove(target);
    }
}

} // namespace
