// SPDX-License-Identifier: Apache-2.0

#include "cli/CliTestSupport.h"
#include "db/ActiveTransactions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qvtest::CliRun;
using qvtest::Practice;

namespace {

// qvimp in a process of its own, started through a wrapper (setpriv,
// unshare) when one is given.
CliRun runWrapped(const QString& program, const QStringList& args, const QString& lockFolder,
                  const QString& language = QStringLiteral("C.UTF-8")) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LANGUAGE");
    env.insert("LC_ALL", language);
    env.insert("LANG", language);
    if (!lockFolder.isEmpty())
        env.insert("FIREBIRD_LOCK", lockFolder);
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(120000);
    CliRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A folder anybody may enter and write, as the engine under another
// account needs for the files and its lock folder.
void openToAll(const QString& path) {
    QFile::setPermissions(path, QFileDevice::Permissions(0x7777));
}

QString quoted(const QString& path) {
    return QStringLiteral("'%1'").arg(path);
}

// Runs a shell script in a mount namespace of its own, so that what it
// mounts goes away with it; empty when this machine does not allow that.
std::optional<CliRun> inOwnMounts(const QString& script) {
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty())
        return std::nullopt;
    const CliRun probe = runWrapped(
        unshare, {"-m", "sh", "-c", "mount -t tmpfs tmpfs " + quoted(QDir::tempPath())}, {});
    if (probe.status != 0)
        return std::nullopt;
    return runWrapped(unshare, {"-m", "sh", "-c", script}, {});
}

} // namespace

// Files the system keeps from the engine's account: one it may only read
// (the engine opens every database for writing, also a source it only
// reads) and one it may not open at all. Root may do anything, so the runs
// are made as nobody.
TEST(QvimpFailures, SourceTheEngineMayNotWriteOrOpen) {
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty())
        GTEST_SKIP() << "no setpriv to run qvimp as another account";
    struct Case {
        QFileDevice::Permissions mode;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
         {"no permission for read-write access", "may not write the file", "mode 0444",
          "Copy the file into a folder you may write", "gfix -mode read_only"}},
        {{},
         {"Permission denied", "refused the account nobody access", "belongs to root", "mode 0000",
          "Give the account nobody read and write permission"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.first().toStdString());
        Practice p;
        const QString folder = QFileInfo(p.sourcePatients()).absolutePath();
        openToAll(folder);
        QDir(folder).mkdir("lock");
        openToAll(QDir(folder).filePath("lock"));
        openToAll(p.targetPatients());
        QFile::setPermissions(p.sourcePatients(), c.mode);
        const CliRun r =
            runWrapped(setpriv,
                       {"--reuid=nobody", "--regid=nogroup", "--clear-groups", QV_QVIMP_PATH,
                        "pazienti", "--source", p.sourcePatients(), "--target", p.targetPatients()},
                       QDir(folder).filePath("lock"));
        if (r.err.contains("setpriv:"))
            GTEST_SKIP() << "setpriv cannot change the account here: " << r.err.toStdString();
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("cannot open the source patient file")) << r.err.toStdString();
        for (const QString& part : c.expected)
            EXPECT_TRUE(r.err.contains(part)) << part.toStdString() << " in\n"
                                              << r.err.toStdString();
    }
}

// The remedy for a source the engine may only read, followed as it reads in
// either language: a plain copy keeps the mode and fails the same way; the
// copy made writable as it says opens.
TEST(QvimpFailures, ReadOnlySourceOpensOnceTheRemedyIsFollowed) {
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty())
        GTEST_SKIP() << "no setpriv to run qvimp as another account";
    const QStringList nobody = {"--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    struct Case {
        QString language;
        QString copyInto; // the remedy's words for the copy
        QString writable; // and for making it writable
        QString opening;  // the first line, the database named in the language
    };
    const std::vector<Case> cases = {
        {"C.UTF-8", "Copy the file into a folder you may write", "chmod u+w COPY",
         "cannot open the source patient file"},
        {"it_IT.UTF-8", "Copiare il file in una cartella", "chmod u+w COPIA",
         "impossibile aprire il file pazienti di origine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        Practice p;
        const QString folder = QFileInfo(p.sourcePatients()).absolutePath();
        openToAll(folder);
        QDir(folder).mkdir("lock");
        openToAll(QDir(folder).filePath("lock"));
        openToAll(p.targetPatients());
        QFile::setPermissions(p.sourcePatients(), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                      QFileDevice::ReadOther);
        const QString lock = QDir(folder).filePath("lock");
        const auto import = [&](const QString& source) {
            return runWrapped(setpriv,
                              nobody + QStringList{QV_QVIMP_PATH, "pazienti", "--source", source,
                                                   "--target", p.targetPatients(), "--no-verify"},
                              lock, c.language);
        };
        const CliRun refused = import(p.sourcePatients());
        if (refused.err.contains("setpriv:"))
            GTEST_SKIP() << "setpriv cannot change the account here: " << refused.err.toStdString();
        ASSERT_EQ(refused.status, 1) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(c.opening)) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(c.copyInto)) << refused.err.toStdString();
        ASSERT_TRUE(refused.err.contains(c.writable)) << refused.err.toStdString();

        // A folder nobody may write; the copy made there by nobody.
        const QString mine = QDir(folder).filePath("mia");
        QDir(folder).mkdir("mia");
        QFile::setPermissions(mine, QFileDevice::Permissions(0x7777));
        const QString copy = QDir(mine).filePath("copia.fdb");
        const CliRun copied = runWrapped(
            setpriv, nobody + QStringList{"cp", p.sourcePatients(), copy}, {}, c.language);
        ASSERT_EQ(copied.status, 0) << copied.err.toStdString();
        const CliRun plainCopy = import(copy);
        EXPECT_EQ(plainCopy.status, 1) << plainCopy.err.toStdString();
        EXPECT_TRUE(plainCopy.err.contains(c.writable)) << plainCopy.err.toStdString();

        const QString command = c.writable.section(' ', 0, 1); // "chmod u+w"
        const CliRun made =
            runWrapped(setpriv, nobody + command.split(' ') + QStringList{copy}, {}, c.language);
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
        const CliRun opened = import(copy);
        // The sample's planted refusals: the copy was read and the import ran.
        EXPECT_EQ(opened.status, 3) << opened.err.toStdString();
        EXPECT_FALSE(opened.err.contains(c.copyInto)) << opened.err.toStdString();
    }
}

// The same on a read-only medium, where not even root may write.
TEST(QvimpFailures, SourceOnAReadOnlyMedium) {
    Practice p;
    const QString folder = QFileInfo(p.sourcePatients()).absolutePath();
    const QString medium = QDir(folder).filePath("chiavetta");
    QDir(folder).mkdir("chiavetta");
    const QString source = QDir(medium).filePath("kardelo_pazienti.fdb");
    ASSERT_TRUE(QFile::copy(p.sourcePatients(), source));
    const std::optional<CliRun> r = inOwnMounts(
        QStringLiteral("mount --bind %1 %1 && mount -o remount,bind,ro %1 && exec %2 pazienti "
                       "--source %3 --target %4")
            .arg(quoted(medium), quoted(QV_QVIMP_PATH), quoted(source),
                 quoted(p.targetPatients())));
    if (!r)
        GTEST_SKIP() << "this machine does not let a test mount a file system";
    EXPECT_EQ(r->status, 1) << r->err.toStdString();
    for (const char* part : {"may not write the file", "mounted read-only", "gfix -mode read_only"})
        EXPECT_TRUE(r->err.contains(part)) << part << " in\n" << r->err.toStdString();
}

// A target on a small file system fills it: the run stops, naming the file
// and the room left.
TEST(QvimpFailures, TargetDiskFills) {
    Practice p;
    const QString folder = QFileInfo(p.targetPatients()).absolutePath();
    const QString disk = QDir(folder).filePath("disco");
    QDir(folder).mkdir("disco");
    // Room for the empty target alone: the import needs more pages.
    const qint64 kib = (QFileInfo(p.targetPatients()).size() + 1023) / 1024;
    const QString target = QDir(disk).filePath("quelvar_pazienti.fdb");
    const std::optional<CliRun> r = inOwnMounts(
        QStringLiteral("mount -t tmpfs -o size=%1k tmpfs %2 && cp %3 %4 && exec %5 pazienti "
                       "--source %6 --target %4 --no-verify")
            .arg(kib)
            .arg(quoted(disk), quoted(p.targetPatients()), quoted(target), quoted(QV_QVIMP_PATH),
                 quoted(p.sourcePatients())));
    if (!r)
        GTEST_SKIP() << "this machine does not let a test mount a file system";
    EXPECT_EQ(r->status, 1) << r->err.toStdString();
    for (const char* part : {"The disk that holds", "quelvar_pazienti.fdb", "is full", "left",
                             "Free space on that disk"})
        EXPECT_TRUE(r->err.contains(part)) << part << " in\n" << r->err.toStdString();
}

// A read-only target is refused by the guards before anything is begun,
// for both imports.
TEST(QvimpFailures, ReadOnlyTargetRefusedBeforeAnyWrite) {
    const QString gfix = QStandardPaths::findExecutable("gfix");
    if (gfix.isEmpty())
        GTEST_SKIP() << "no gfix to make a read-only database";
    Practice p;
    for (const QString& target : {p.targetPatients(), p.targetConfig()}) {
        QProcess make;
        make.start(gfix, {"-mode", "read_only", "-user", "SYSDBA", target});
        ASSERT_TRUE(make.waitForFinished(60000));
        ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
        {
            auto c = p.open(target);
            ASSERT_TRUE(db::IsReadOnlyDatabase(*c));
        }
    }
    const qint64 codici = p.count(p.targetConfig(), "select count(*) from codici");
    for (const QStringList& args :
         {QStringList{"pazienti", "--source", p.sourcePatients(), "--target", p.targetPatients()},
          QStringList{"prezzi", "--source", p.sourceConfig(), "--target", p.targetConfig()}}) {
        SCOPED_TRACE(args.first().toStdString());
        const CliRun r = qvtest::runCli(args);
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        for (const char* part :
             {"is a read-only database", "nothing was written", "gfix -mode read_write"})
            EXPECT_TRUE(r.err.contains(part)) << part << " in\n" << r.err.toStdString();
    }
    EXPECT_EQ(p.count(p.targetConfig(), "select count(*) from codici"), codici);
}
