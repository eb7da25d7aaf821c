#include "CliTestSupport.h"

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

// qvimp pazienti into target; with a signal, sent once standard error shows
// `when`.
Finished import(const QString& target, int signal = 0, const QByteArray& when = {}) {
    QProcess qvimp;
    const QStringList args{"pazienti", "--source", sampleFile("kardelo_pazienti.fdb"), "--target",
                           target};
    // Progress comes on standard error: waiting for it there wakes the test
    // at each line, not once a second.
    qvimp.setReadChannel(QProcess::StandardError);
    qvimp.setProcessEnvironment(qvtest::childEnvironment());
    qvimp.start(QV_QVIMP_PATH, args);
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

// A run stopped (Ctrl-C) or killed in the middle of a table or of the notes
// leaves the target empty, and the next run gives what an unbroken run
// gives.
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
        {"killed in CLINICA", SIGKILL, "CLINICA: 0/"},
        {"killed in the notes", SIGKILL, "note: 0/"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = freshTarget(dir, QByteArray("t" + QByteArray::number(++n) + ".fdb"));
        const Finished cut = import(target, c.signal, c.when);
        if (c.signal == SIGINT) {
            EXPECT_EQ(cut.how, QProcess::NormalExit);
            EXPECT_EQ(cut.status, 1);
            EXPECT_TRUE(cut.err.contains("stopped by the operator")) << cut.err.toStdString();
            EXPECT_TRUE(cut.err.contains("nothing was written")) << cut.err.toStdString();
            EXPECT_FALSE(cut.err.contains("error", Qt::CaseInsensitive)) << cut.err.toStdString();
            EXPECT_TRUE(cut.out.contains(
                QRegularExpression("^CLINICA \\(stopped\\) ", QRegularExpression::MultilineOption)))
                << cut.out.toStdString();
            EXPECT_FALSE(cut.out.contains("terminata con successo"));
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

} // namespace
