// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"

#include <QDirIterator>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

using qvtest::CliRun;
using qvtest::Practice;

namespace {

// A target with a bulky table of its own beside the patient file, so that
// the trial's copy of it takes many writes.
void makeBulky(const Practice& p) {
    p.execute(p.targetPatients(),
              {"create table zavorra (id integer, testo varchar(4000))",
               "execute block as declare i integer = 0; begin while (i < 12000) do begin "
               "insert into zavorra values (:i, lpad('', 4000, uuid_to_char(gen_uuid()))); i = i + "
               "1; end end"});
}

// A file of the trial's copy under tmp, or an empty name while there is
// none: the engine's backup of the target, then the copy restored from it.
QString fileIn(const QString& tmp, const QString& name) {
    QDirIterator it(tmp, {name}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

QStringList copyFolders(const QString& tmp) {
    return QDir(tmp).entryList({"qvimp-prova-*"}, QDir::Dirs);
}

// What a cut copy could leave in the target: the engine's backup state, a
// file beside it, lines in its backup history.
struct Traces {
    std::int64_t backupState = -1;
    std::int64_t history = -1;
    bool delta = true;
    bool operator==(const Traces&) const = default;
};

Traces tracesOf(const Practice& p) {
    return {p.count(p.targetPatients(), "select mon$backup_state from mon$database"),
            p.count(p.targetPatients(), "select count(*) from rdb$backup_history"),
            QFile::exists(p.targetPatients() + ".delta")};
}

struct Cut {
    const char* name;
    int signal;
    const char* file;   // the copy's file that is growing when the signal comes
    qint64 copiedBytes; // and its size then
};

// A trial killed, or stopped with Ctrl-C, while the engine copies the target
// leaves the target as it was: no backup mode, nothing beside it, no backup
// history; a stop ends the trial at once, saying so, and removes the copy.
// The next real run writes into the target file itself, and removes the
// copy a killed trial left.
TEST(TrialCopy, ACutCopyLeavesTheTargetAsItWas) {
    const Cut cuts[] = {
        {"kill during the backup", SIGKILL, "trial.fdb.fbk", 1 << 20},
        {"kill during the restore", SIGKILL, "trial.fdb", 8 << 20},
        {"kill near the restore's end", SIGKILL, "trial.fdb", 30 << 20},
        {"Ctrl-C during the backup", SIGINT, "trial.fdb.fbk", 1 << 20},
        {"Ctrl-C during the restore", SIGINT, "trial.fdb", 8 << 20},
        {"Ctrl-C near the restore's end", SIGINT, "trial.fdb", 30 << 20},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        Practice p;
        makeBulky(p);
        const QString tmp = p.path("tmp");
        ASSERT_TRUE(QDir().mkpath(tmp));
        const Traces before = tracesOf(p);
        ASSERT_EQ(before, (Traces{0, 0, false}));

        // A process killed while it holds one of the engine's shared mutexes
        // hangs every later user of its lock folder: the child gets its own.
        const QString lock = p.path("lock");
        ASSERT_TRUE(QDir().mkpath(lock));
        QProcess trial;
        trial.setProcessEnvironment(
            qvtest::childEnvironment({"TMPDIR=" + tmp, "FIREBIRD_LOCK=" + lock}));
        trial.start(QV_QVIMP_PATH, {"pazienti", "--source", p.sourcePatients(), "--target",
                                    p.targetPatients(), "--dry-run", "--no-note"});
        ASSERT_TRUE(trial.waitForStarted());
        // Woken by the copy's growth, not by a clock.
        const auto copying = [&] {
            const QString copy = fileIn(tmp, cut.file);
            return !copy.isEmpty() && QFileInfo(copy).size() >= cut.copiedBytes;
        };
        while (!copying() && !trial.waitForFinished(5))
            ;
        ASSERT_EQ(trial.state(), QProcess::Running) << "the trial ended before the cut";
        ::kill(static_cast<pid_t>(trial.processId()), cut.signal);
        ASSERT_TRUE(trial.waitForFinished(60000));
        const QString err = QString::fromUtf8(trial.readAllStandardError());

        EXPECT_EQ(tracesOf(p), before);
        EXPECT_EQ(p.count(p.targetPatients(), "select count(*) from anagrafica"), 0);
        if (cut.signal == SIGINT) {
            EXPECT_EQ(trial.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(trial.exitCode(), 1);
            EXPECT_TRUE(err.contains("stopped by the operator")) << err.toStdString();
            EXPECT_FALSE(err.contains("waiting for the database server")) << err.toStdString();
            // Met in the copy, before the trial's first table.
            EXPECT_FALSE(err.contains("ANAGRAFICA")) << err.toStdString();
            EXPECT_TRUE(copyFolders(tmp).isEmpty());
        } else {
            EXPECT_EQ(trial.exitStatus(), QProcess::CrashExit);
            EXPECT_EQ(copyFolders(tmp).size(), 1);
        }

        const CliRun real =
            qvtest::runChild({"pazienti", "--source", p.sourcePatients(), "--target",
                              p.targetPatients(), "--no-note", "--no-verify"},
                             {"TMPDIR=" + tmp});
        EXPECT_EQ(real.status, 3) << real.err.toStdString();
        EXPECT_TRUE(copyFolders(tmp).isEmpty());
        EXPECT_EQ(tracesOf(p), before);
        // Read from a copy of the target file alone: nothing lives beside it.
        ASSERT_TRUE(QFile::copy(p.targetPatients(), p.path("alone.fdb")));
        EXPECT_GT(p.count(p.path("alone.fdb"), "select count(*) from anagrafica"), 0);
    }
}

// A target left in the engine's backup mode (a backup begun, its process
// gone) is refused by the run, the trial and the price lists, with the
// remedy, and nothing goes into the file beside it.
TEST(TrialCopy, ATargetLeftInBackupModeIsRefusedWithItsRemedy) {
    Practice p;
    p.execute(p.targetPatients(), {"alter database begin backup"});
    p.execute(p.targetConfig(), {"alter database begin backup"});
    const QStringList patients{"pazienti", "--source", p.sourcePatients(), "--target",
                               p.targetPatients()};
    const QList<QStringList> runs{
        patients,
        patients + QStringList{"--dry-run"},
        {"prezzi", "--source", p.sourceConfig(), "--target", p.targetConfig()}};
    for (const QStringList& args : runs) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun r = qvtest::runChild(args);
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("is in the engine's backup mode")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("ALTER DATABASE END BACKUP")) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("terminat"));
    }
    EXPECT_EQ(p.count(p.targetPatients(), "select count(*) from anagrafica"), 0);
    EXPECT_EQ(p.count(p.targetPatients(), "select mon$backup_state from mon$database"), 1);
}

// Through a server the engine's backup mode is refused the same way.
TEST(TrialCopy, ATargetInBackupModeIsRefusedThroughAServer) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    Practice p;
    const QString target = qvtest::serverFileName();
    ASSERT_TRUE(QFile::copy(p.targetPatients(), target));
    db::Connection c(qvtest::serverParams(target));
    c.connect();
    c.execute("alter database begin backup");
    const QString password =
        p.writeFile("pw.txt", qvtest::serverSetting("QV_TEST_FB_PASSWORD").toUtf8() + "\n");
    for (const QStringList& extra : {QStringList{}, QStringList{"--dry-run"}}) {
        const CliRun r = qvtest::runChild(
            QStringList{"pazienti", "--source", p.sourcePatients(), "--target", target,
                        "--target-host", qvtest::serverSetting("QV_TEST_FB_SERVER"), "--user",
                        qvtest::serverSetting("QV_TEST_FB_USER"), "--password-file", password} +
            extra);
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("is in the engine's backup mode")) << r.err.toStdString();
    }
    EXPECT_EQ(db::Query(c, "select count(*) from anagrafica").firstInt(), 0);
    c.execute("alter database end backup");
}

} // namespace
