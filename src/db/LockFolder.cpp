// SPDX-License-Identifier: Apache-2.0

#include "db/LockFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// Looks the account up with the reentrant getpwuid_r into a 4096-byte buffer; when the call fails
// or finds no entry, the numeric id stands in, so uid 1001 with no entry reads "1001".
QString accountName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

// Appended to refusals about the folder's kind or owner, where removing the folder helps; failures
// of mkdir, lstat or chmod carry only their system error.
QString remedy(const QString& path) {
    return QCoreApplication::translate(
               "LockFolder",
               "Remove it (rm -r \"%1\", as its owner or as administrator), or name a folder of "
               "your own in the environment variable FIREBIRD_LOCK.")
        .arg(path);
}

// Makes the folder when missing; why it cannot be the account's private
// folder otherwise.
QString makePrivate(const QString& path, unsigned uid) {
    // An existing path (EEXIST) is not an error here; it goes on to the same checks as a new
    // folder, so a folder made earlier by anyone must still pass them.
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return QCoreApplication::translate("LockFolder",
                                           "The engine's lock folder \"%1\" cannot be made: %2.")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    // lstat and not stat, so a symbolic link is judged as the link itself instead of the folder it
    // points at.
    if (::lstat(name.constData(), &st) != 0)
        return QCoreApplication::translate("LockFolder",
                                           "The engine's lock folder \"%1\" cannot be read: %2.")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(st.st_mode))
        return QCoreApplication::translate(
                   "LockFolder",
                   "The engine's lock folder \"%1\" is a link, not a folder of this account's.")
                   .arg(path) +
               QLatin1Char(' ') + remedy(path);
    if (!S_ISDIR(st.st_mode))
        return QCoreApplication::translate("LockFolder",
                                           "The engine's lock folder \"%1\" is not a folder.")
                   .arg(path) +
               QLatin1Char(' ') + remedy(path);
    // Ownership is compared with the uid passed in, the effective one when it comes from
    // lockFolderPlaces.
    if (st.st_uid != uid)
        return QCoreApplication::translate(
                   "LockFolder", "The engine's lock folder \"%1\" belongs to another account (%2).")
                   .arg(path, accountName(st.st_uid)) +
               QLatin1Char(' ') + remedy(path);
    // Ours, so only we loosened it.
    if ((st.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0)
        return QCoreApplication::translate(
                   "LockFolder", "The engine's lock folder \"%1\" cannot be made private: %2.")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    // An empty text is the only success; callers read a non-empty result as the refusal.
    return {};
}

// The runtime folder as the desktop's rules want it: the account's own.
bool usableRuntime(const QString& path, unsigned uid) {
    // An unset or relative XDG_RUNTIME_DIR is never used and sends the choice to the temporary
    // folder.
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Here stat follows links. The runtime folder must be a folder owned by uid that the process
    // can write to and enter.
    return ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
           ::access(name.constData(), W_OK | X_OK) == 0;
}

} // namespace

// Tries the three places in turn and returns at the first that applies, with refusal filled when
// the chosen folder fails its checks.
LockFolder chooseLockFolder(const LockFolderPlaces& places) {
    LockFolder folder;
    // A given folder is neither made nor checked, and its refusal stays empty.
    if (!places.given.isEmpty()) {
        folder.path = places.given;
        folder.given = true;
        return folder;
    }
    if (usableRuntime(places.runtime, places.uid)) {
        const QString own = QDir(places.runtime).filePath(QStringLiteral("QVImpKardelo"));
        folder.path = QDir(own).filePath(QStringLiteral("firebird-lock"));
        // The parent is made and checked first, and the nested folder only when the parent passes,
        // so refusal names the first folder that fails.
        folder.refusal = makePrivate(own, places.uid);
        if (folder.refusal.isEmpty())
            folder.refusal = makePrivate(folder.path, places.uid);
        return folder;
    }
    // The uid goes into the name, so uid 1000 gets qvimpkardelo-1000 and each account looks for
    // its own folder in a shared temporary folder.
    folder.path =
        QDir(places.temporary).filePath(QStringLiteral("qvimpkardelo-%1").arg(places.uid));
    folder.refusal = makePrivate(folder.path, places.uid);
    return folder;
}

LockFolderPlaces lockFolderPlaces() {
    LockFolderPlaces places;
    places.given = qEnvironmentVariable("FIREBIRD_LOCK");
    places.runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    places.temporary = QDir::tempPath();
    // The effective uid, the account whose rights the process uses to make and own the folders.
    places.uid = ::geteuid();
    return places;
}

} // namespace db
