#include "CliTestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>

// Ctrl-C stops the import between two rows: the rows stored so far stay,
// the summary says how far it got, and the exit status is 1.
TEST(ImportCommand, InterruptStopsBetweenRowsAndKeepsWhatWasStored) {
    QTemporaryDir dir;
    sample::SampleSettings settings;
    settings.folder = dir.path();
    // CLINICA, the largest table, takes long enough to be still copying when
    // the signal comes, also on a fast machine.
    settings.patients = 10000;
    sample::createSampleDatabases(settings);
    const QString source = QDir(dir.path()).filePath("kardelo_pazienti.fdb");
    const QString target = QDir(dir.path()).filePath("quelvar_pazienti.fdb");

    QProcess qvimp;
    qvimp.start(QV_QVIMP_PATH, {"pazienti", "--source", source, "--target", target});
    ASSERT_TRUE(qvimp.waitForStarted());
    QByteArray err;
    while (!err.contains("CLINICA: 0/") && qvimp.state() == QProcess::Running) {
        qvimp.waitForReadyRead(1000);
        err += qvimp.readAllStandardError();
    }
    ASSERT_EQ(qvimp.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(qvimp.processId()), SIGINT);
    ASSERT_TRUE(qvimp.waitForFinished(60000));
    err += qvimp.readAllStandardError();
    const QString out = QString::fromUtf8(qvimp.readAllStandardOutput());

    EXPECT_EQ(qvimp.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(qvimp.exitCode(), 1);
    EXPECT_TRUE(err.contains("Importazione interrotta.")) << err.toStdString();
    EXPECT_FALSE(out.contains("terminata con successo"));

    // Each table the summary lists, the one the stop cut short included, is
    // in the target as it says, and the refused rows add up to the list.
    db::Connection c(QStringLiteral("DriverID=FB\r\nDatabase=%1\r\nuser_name=SYSDBA").arg(target));
    const QRegularExpression line(
        "^(ANAGRAFICA|CARTELLE|CLINICA|CONTAB|IMMAGINI)( \\(stopped\\))? +[0-9,]+ +([0-9,]+) "
        "+([0-9,]+)$",
        QRegularExpression::MultilineOption);
    int tables = 0, stopped = 0;
    qint64 refused = 0;
    for (const QRegularExpressionMatch& m : line.globalMatch(out)) {
        db::Query q(c, "select count(*) from " + m.captured(1));
        EXPECT_EQ(q.firstInt(), m.captured(3).remove(',').toLongLong())
            << m.captured(1).toStdString();
        refused += m.captured(4).remove(',').toLongLong();
        stopped += m.captured(2).isEmpty() ? 0 : 1;
        ++tables;
    }
    EXPECT_GE(tables, 2) << out.toStdString();
    EXPECT_EQ(stopped, 1) << out.toStdString();
    const QRegularExpressionMatch listed =
        QRegularExpression("^Refused rows: ([0-9,]+)", QRegularExpression::MultilineOption)
            .match(out);
    EXPECT_EQ(listed.hasMatch() ? listed.captured(1).remove(',').toLongLong() : 0, refused)
        << out.toStdString();
    EXPECT_TRUE(err.contains("while copying ")) << err.toStdString();
}
