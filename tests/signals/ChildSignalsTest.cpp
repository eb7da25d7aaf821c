// SPDX-License-Identifier: Apache-2.0

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <pthread.h>

namespace {

// A signal's bit in a mask of /proc/<pid>/status.
bool Has(const QString& status, const char* mask, int signal) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^%1:\\s*([0-9a-f]+)$").arg(QLatin1String(mask)),
                           QRegularExpression::MultilineOption)
            .match(status);
    EXPECT_TRUE(m.hasMatch()) << mask;
    return (m.captured(1).toULongLong(nullptr, 16) >> (signal - 1)) & 1;
}

} // namespace

// This process takes the stop signals on a thread of its own (see
// WindowStopTest); a program it starts detached, as the window starts a file
// manager or a PDF reader, must still stop on them and on a broken pipe as
// usual. (QProcess::start() makes its child without the fork handlers: a
// child started so needs setChildProcessModifier to do the same.)
TEST(StopSignals, AProgramStartedFromHereTakesTheSignalsAsByDefault) {
    sigset_t here;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &here), 0);
    ASSERT_TRUE(sigismember(&here, SIGTERM)) << "this process does not block the signals";
    QTemporaryDir dir;
    const QString file = dir.filePath("status");
    // No shell between: it could set the signals its own way.
    QProcess child;
    child.setProgram("/bin/cat");
    child.setArguments({"/proc/self/status"});
    child.setStandardOutputFile(file);
    ASSERT_TRUE(child.startDetached());
    QElapsedTimer waited;
    waited.start();
    while (QFile(file).size() == 0 && waited.elapsed() < 60000)
        QTest::qWait(5);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString status = QString::fromUtf8(f.readAll());
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        EXPECT_FALSE(Has(status, "SigBlk", signal)) << signal;
    EXPECT_FALSE(Has(status, "SigIgn", SIGPIPE));
}
