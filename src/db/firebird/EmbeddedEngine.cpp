// SPDX-License-Identifier: Apache-2.0

#include "db/firebird/EmbeddedEngine.h"

#include "db/FileNameEncoding.h"
#include "db/LockFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace db::fb {

namespace {

struct Engine {
    Firebird::IMaster* master = nullptr;
    LockFolder folder;
    QString serverMode; // as firebird.conf gives it; empty: the default, Super
    QString settingsFile;
};

// Super takes each database file for itself with an exclusive lock, whatever
// the lock folder; the other modes take a shared one and leave the rest to a
// lock folder that every process opening the file uses.
bool keepsFilesToItself(const QString& mode) {
    return mode.isEmpty() || mode.compare(QLatin1String("Super"), Qt::CaseInsensitive) == 0 ||
           mode.compare(QLatin1String("ThreadedDedicated"), Qt::CaseInsensitive) == 0;
}

Engine start() {
    Engine e;
    e.folder = chooseLockFolder(lockFolderPlaces());
    const bool ours = !e.folder.given && e.folder.refusal.isEmpty();
    if (ours)
        qputenv("FIREBIRD_LOCK", QFile::encodeName(e.folder.path));
    // Before the engine reads its settings, as before its first attachment.
    UseUtf8FileNames();
    e.master = Firebird::fb_get_master_interface();
    Firebird::IConfigManager* config = e.master->getConfigManager();
    // Loading the settings fixes the lock folder for the life of the process.
    Firebird::IFirebirdConf* settings = config->getFirebirdConf();
    if (settings) {
        const char* mode = settings->asString(settings->getKey("ServerMode"));
        e.serverMode = mode ? QString::fromLatin1(mode).trimmed() : QString();
        settings->release();
    }
    e.settingsFile =
        QDir(QFile::decodeName(config->getDirectory(Firebird::IConfigManager::DIR_CONF)))
            .filePath(QStringLiteral("firebird.conf"));
    // A child computes its own: run as another account, ours is not its.
    if (ours)
        qunsetenv("FIREBIRD_LOCK");
    return e;
}

const Engine& engine() {
    static const Engine e = start();
    return e;
}

} // namespace

Firebird::IMaster* startClient() {
    return engine().master;
}

QString embeddedRefusal() {
    const Engine& e = engine();
    if (!e.folder.refusal.isEmpty())
        return e.folder.refusal;
    if (!e.folder.given && !keepsFilesToItself(e.serverMode))
        return QCoreApplication::translate(
                   "EmbeddedEngine",
                   "The embedded engine is set to share database files between programs "
                   "(ServerMode = %1 in %2): with a lock folder for each account, two accounts "
                   "could write one file at once. Set ServerMode = Super there, or name in the "
                   "environment variable FIREBIRD_LOCK the lock folder that every program "
                   "opening these files uses.")
            .arg(e.serverMode, e.settingsFile);
    return {};
}

} // namespace db::fb

namespace db {

const LockFolder& embeddedLockFolder() {
    return fb::engine().folder;
}

} // namespace db
