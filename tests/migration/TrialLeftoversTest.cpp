// SPDX-License-Identifier: Apache-2.0

#include "migration/run/TrialTarget.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

// A killed trial leaves its copy behind, named by its process: the next run
// removes it once that process is gone, never a live run's, nor what is not
// a trial's copy.
TEST(TrialLeftovers, OnlyThoseOfAProcessThatIsGoneAreRemoved) {
    QTemporaryDir tmp;
    QProcess ended;
    ended.start("/bin/true");
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 gone = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    QProcess running;
    running.start("/bin/sleep", {"60"});
    ASSERT_TRUE(running.waitForStarted());
    struct Entry {
        QString name;
        bool stays;
    };
    const QList<Entry> entries{
        {QString("qvimp-prova-%1-AbC123").arg(::getpid()), true},
        {QString("qvimp-prova-%1-Zx9876").arg(running.processId()), true},
        {"qvimp-prova-notapid-Q1w2E3", true},
        {"other-program-1", true},
    };
    QDir dir(tmp.path());
    for (const Entry& e : entries)
        ASSERT_TRUE(dir.mkpath(e.name + "/inner"));
    // The child is reaped: its number names no process until reused.
    const QString dead = QString("qvimp-prova-%1-Dead00").arg(gone);
    ASSERT_TRUE(dir.mkpath(dead + "/inner"));
    QFile(dir.filePath(dead + "/trial.fdb")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("qvimp-prova-1-notadir")).open(QIODevice::WriteOnly);

    migration::TrialTarget::removeLeftovers(tmp.path());

    EXPECT_FALSE(dir.exists(dead));
    for (const Entry& e : entries)
        EXPECT_TRUE(dir.exists(e.name)) << e.name.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("qvimp-prova-1-notadir")));
    running.kill();
    running.waitForFinished();
}
