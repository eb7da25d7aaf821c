// SPDX-License-Identifier: Apache-2.0

#include "migration/run/TrialTarget.h"

#include "db/Connection.h"
#include "db/ConnectionParams.h"
#include "db/DbError.h"
#include "db/EngineCopy.h"
#include "migration/run/TrialCopyFailed.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace migration {

namespace {

// removeLeftovers reads the pid back from this prefix: a folder is named prefix, pid, '-', then
// QTemporaryDir's random suffix.
const QString Prefix = QStringLiteral("qvimp-prova-");

// The system's temporary folder; one that does not exist is the trial's
// fault to report, not a reason to copy into the working folder.
QString temporaryFolder() {
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        // The folder reported is whatever TMPDIR names, which is empty when it is unset.
        const QString named = qEnvironmentVariable("TMPDIR");
        throw TrialCopyFailed(
            db::DbError(QCoreApplication::translate("TrialTarget",
                                                    "the temporary folder \"%1\" does not exist")
                            .arg(named)),
            named);
    }
    return folder;
}

bool processAlive(qint64 pid) {
    // Another account's process answers EPERM: alive all the same.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

bool TrialTarget::canCopy(const db::Connection& target) {
    // Only a connection with no host names a file on this machine that the engine can copy into
    // our own temporary folder.
    return db::ConnectionParams::parse(target.params()).host().isEmpty();
}

void TrialTarget::removeLeftovers(const QString& folder) {
    const QFileInfoList entries =
        QDir(folder).entryInfoList({Prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        bool number = false;
        // For "qvimp-prova-4321-aB3xYz" the text after the prefix is "4321-aB3xYz" and its first
        // section "4321", so pid is 4321.
        const qint64 pid =
            entry.fileName().mid(Prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&number);
        // Names that are not numbers, other accounts' folders and live processes, this one among
        // them, are left alone.
        if (!number || pid <= 0 || entry.ownerId() != ::getuid() || processAlive(pid))
            continue;
        QDir(entry.filePath()).removeRecursively();
    }
}

TrialTarget::TrialTarget(db::Connection& target, const std::function<bool()>& stopped)
    : target_(target), params_(target.params()), wasConnected_(target.connected()),
      folder_(QDir(temporaryFolder())
                  .filePath(Prefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX"))),
      copy_(folder_.filePath(QStringLiteral("trial.fdb"))) {
    if (!folder_.isValid())
        throw TrialCopyFailed(db::DbError(folder_.errorString()), QDir::tempPath());
    db::ConnectionParams params = db::ConnectionParams::parse(params_);
    try {
        db::CopyDatabaseByEngine(params, copy_, stopped);
    } catch (const db::DbError& e) {
        // A stop passes through as the engine's own DbError, so the caller sees a cancelled run,
        // not a failed trial.
        if (e.isCancelled())
            throw;
        raiseAsOwn(e);
    }
    params.set(QStringLiteral("Database"), copy_);
    // Disconnected before the new params are set, so the next connect opens the copy.
    target_.disconnect();
    target_.setParams(params.toText());
    try {
        target_.connect();
    } catch (const db::DbError& e) {
        // The original params go back, and the connection reopens only if it was open, so it is
        // left as it was.
        target_.setParams(params_);
        if (wasConnected_)
            target_.connect();
        raiseAsOwn(e);
    }
}

TrialTarget::~TrialTarget() {
    // The body runs before folder_ is destroyed, so the copy is no longer open when QTemporaryDir
    // removes its folder.
    target_.disconnect();
    target_.setParams(params_);
    if (!wasConnected_)
        return;
    try {
        target_.connect();
    } catch (const db::DbError&) {
        // The target was open a moment ago; whoever uses it next opens it
        // again and meets the reason then.
    }
}

bool TrialTarget::names(const db::DbError& error) const {
    if (error.message().contains(folder_.path()))
        return true;
    for (const db::StatusEntry& e : error.status())
        for (const QString& text : e.texts)
            if (text.contains(folder_.path()))
                return true;
    return false;
}

void TrialTarget::raiseAsOwn(const db::DbError& error) const {
    // The parent of the trial's folder is the system temporary folder, whose free space
    // TrialCopyFailed checks.
    throw TrialCopyFailed(error, QFileInfo(folder_.path()).absolutePath());
}

} // namespace migration
