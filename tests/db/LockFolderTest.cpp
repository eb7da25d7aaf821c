// SPDX-License-Identifier: Apache-2.0

#include "db/LockFolder.h"
#include "support/TempFirebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The permission bits of a folder, not following a link.
int modeOf(const QString& path) {
    // lstat reads the entry itself, so a link reports its own mode, not its target's; a missing
    // path gives -1, and masking with 07777 keeps the permission and special bits but drops the
    // file type.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Which folder each account's engine gets, and when the account's own may
// not be used. Another account is played by the next user id: the folders
// the test makes are then not that account's.
TEST(LockFolder, OneFolderPerAccountMadePrivateAndRefusedWhenNotItsOwn) {
    // What XDG_RUNTIME_DIR names: nothing, a scratch folder made here, a path that does not exist,
    // or a relative path.
    enum class Runtime { None, Ours, Missing, Relative };
    struct Case {
        const char* what;
        QString given;                                  // FIREBIRD_LOCK
        Runtime runtime;                                // XDG_RUNTIME_DIR
        unsigned uidOffset;                             // 1: another account than the folders'
        std::function<void(const QString& tmp)> before; // what the temporary folder holds
        QString expected;                               // below the scratch folder
        // When set, the result must be reported as coming from FIREBIRD_LOCK, and expected is
        // compared as it stands rather than below the scratch folder.
        bool given_;
        QStringList refusal; // parts of it; empty: none
    };
    // The effective user id; me + 1 plays another account, since every scratch folder made here
    // belongs to me.
    const unsigned me = ::geteuid();
    const QString own = QStringLiteral("qvimpkardelo-%1").arg(me);
    const QString other = QStringLiteral("qvimpkardelo-%1").arg(me + 1);
    const std::vector<Case> cases = {
        {"FIREBIRD_LOCK given wins, as it is",
         "/srv/locks",
         Runtime::Ours,
         0,
         {},
         "/srv/locks",
         true,
         {}},
        {"the runtime folder's own",
         {},
         Runtime::Ours,
         0,
         {},
         "run/QVImpKardelo/firebird-lock",
         false,
         {}},
        {"no runtime folder: the temporary folder's, named by the user id",
         {},
         Runtime::None,
         0,
         {},
         "tmp/" + own,
         false,
         {}},
        {"a runtime folder of another account's is passed over (the temporary one, made here, is "
         "not that account's either)",
         {},
         Runtime::Ours,
         1,
         {},
         "tmp/" + other,
         false,
         {"belongs to another account"}},
        {"a runtime folder that is not there is passed over",
         {},
         Runtime::Missing,
         0,
         {},
         "tmp/" + own,
         false,
         {}},
        {"so is one not named from the root",
         {},
         Runtime::Relative,
         0,
         {},
         "tmp/" + own,
         false,
         {}},
        {"ours, loosened: made private again",
         {},
         Runtime::None,
         0,
         [&](const QString& tmp) {
             // The folder is made writable by everyone, to check that the choice sets it back to
             // 0700.
             QDir(tmp).mkdir(own);
             ::chmod(QFile::encodeName(tmp + "/" + own).constData(), 0777);
         },
         "tmp/" + own,
         false,
         {}},
        {"made before by another account",
         {},
         Runtime::None,
         1,
         [&](const QString& tmp) { QDir(tmp).mkdir(other); },
         "tmp/" + other,
         false,
         {"/tmp/" + other + "\"", "belongs to another account", "rm -r", "FIREBIRD_LOCK"}},
        {"a link, even to a folder of ours",
         {},
         Runtime::None,
         0,
         [&](const QString& tmp) {
             // The link points at a folder this account owns and is still refused.
             QDir(tmp).mkdir("elsewhere");
             QFile::link(tmp + "/elsewhere", tmp + "/" + own);
         },
         "tmp/" + own,
         false,
         {"is a link", "FIREBIRD_LOCK"}},
        {"a file in its place",
         {},
         Runtime::None,
         0,
         [&](const QString& tmp) {
             QFile f(tmp + "/" + own);
             f.open(QIODevice::WriteOnly);
         },
         "tmp/" + own,
         false,
         {"is not a folder", "rm -r"}},
    };
    // Each case gets fresh run and tmp folders, with run made 0700 as a runtime folder would be.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        const QDir root(scratch.path());
        root.mkdir("run");
        root.mkdir("tmp");
        ::chmod(QFile::encodeName(root.filePath("run")).constData(), 0700);
        if (c.before)
            c.before(root.filePath("tmp"));
        db::LockFolderPlaces places;
        places.given = c.given;
        if (c.runtime == Runtime::Ours)
            places.runtime = root.filePath("run");
        else if (c.runtime == Runtime::Missing)
            places.runtime = root.filePath("gone");
        else if (c.runtime == Runtime::Relative)
            places.runtime = "run";
        places.temporary = root.filePath("tmp");
        places.uid = me + c.uidOffset;

        // The places come in through the struct, not from the environment, so each case is set up
        // without changing the process's environment.
        const db::LockFolder folder = db::chooseLockFolder(places);
        const QString expected = c.given_ ? c.expected : root.filePath(c.expected);
        EXPECT_EQ(folder.path, expected);
        EXPECT_EQ(folder.given, c.given_);
        for (const QString& part : c.refusal)
            EXPECT_TRUE(folder.refusal.contains(part))
                << part.toStdString() << " in " << folder.refusal.toStdString();
        // With no refusal the chosen folder must exist, be 0700 and be owned by this account,
        // unless the environment named it.
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(folder.refusal.isEmpty()) << folder.refusal.toStdString();
            if (!c.given_) {
                EXPECT_EQ(modeOf(folder.path), 0700);
                EXPECT_EQ(QFileInfo(folder.path).ownerId(), me);
            }
        }
        // A folder named by FIREBIRD_LOCK is used as it is: nothing is made below the runtime
        // folder or the temporary one.
        if (c.given_) {
            // Nothing made for a folder the environment names.
            EXPECT_FALSE(QFileInfo::exists(root.filePath("run/QVImpKardelo")));
            EXPECT_TRUE(QDir(root.filePath("tmp")).isEmpty());
        }
        // When the runtime folder is used, its QVImpKardelo parent is made private as well.
        if (c.runtime == Runtime::Ours && c.uidOffset == 0 && !c.given_) {
            EXPECT_EQ(modeOf(root.filePath("run/QVImpKardelo")), 0700);
        }
    }
}

// The data layer's engine keeps its locks in the folder the rule gives this
// process, as a child of the same account computes it, and leaves
// FIREBIRD_LOCK as it found it, so that a child run as another account
// chooses its own.
TEST(LockFolder, TheEngineOfThisProcessUsesTheAccountsFolder) {
    // The variable is read before the engine starts, to check afterwards that it is unchanged.
    const QByteArray before = qgetenv("FIREBIRD_LOCK");
    qvtest::TempFirebird fb;
    fb.connection().connect();
    // The folder the data layer chose for its engine must be the one chooseLockFolder computes now
    // from this process's places.
    const db::LockFolder& used = db::embeddedLockFolder();
    EXPECT_EQ(used.path, db::chooseLockFolder(db::lockFolderPlaces()).path);
    EXPECT_TRUE(used.refusal.isEmpty()) << used.refusal.toStdString();
    EXPECT_EQ(qgetenv("FIREBIRD_LOCK"), before);
    EXPECT_EQ(used.given, !before.isEmpty());
    // The engine's fb_init file in that folder shows that the engine really keeps its locks there.
    EXPECT_TRUE(QFileInfo::exists(QDir(used.path).filePath("fb_init"))) << used.path.toStdString();
    // Only a folder the code made itself is checked for mode 0700.
    if (!used.given) {
        EXPECT_EQ(modeOf(used.path), 0700);
    }
}

} // namespace
