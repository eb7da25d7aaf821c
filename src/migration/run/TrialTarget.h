// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace db {
class Connection;
class DbError;
} // namespace db

namespace migration {

// A trial on a local target runs on a copy the engine makes of it, so that
// the operator's file does not grow by what the trial writes and undoes.
// For as long as the object lives the connection points at the copy; then it
// points at the target again (connected if it was) and the copy is removed.
// Through a server the trial stays on the target itself: the copy would lie
// on the server's disk, beyond our reach to clean.
//
// The copy lies in a folder of its own in the system's temporary folder,
// private to this account and named by the process that made it
// (`qvimp-prova-<pid>-XXXXXX`): a trial that was killed leaves it behind,
// and the next one removes it.
class TrialTarget {
public:
    // Whether a trial on this connection can run on a copy.
    static bool canCopy(const db::Connection& target);

    // Removes the copies in `folder` whose process is gone; those of a live
    // process, this one included, stay.
    static void removeLeftovers(const QString& folder);

    // Raises TrialCopyFailed when the copy cannot be made (no room in the
    // temporary folder, say), DbError (cancelled) when `stopped` cut it; the
    // connection is then as it was.
    TrialTarget(db::Connection& target, const std::function<bool()>& stopped);
    ~TrialTarget();
    TrialTarget(const TrialTarget&) = delete;
    TrialTarget& operator=(const TrialTarget&) = delete;

    QString copyPath() const { return copy_; }
    // Whether the engine's error names the copy: a fault of the copy (its
    // disk full, say), not of the target.
    bool names(const db::DbError& error) const;
    // The same error as the trial's own.
    [[noreturn]] void raiseAsOwn(const db::DbError& error) const;

private:
    db::Connection& target_;
    QString params_;
    bool wasConnected_;
    QTemporaryDir folder_;
    QString copy_;
};

} // namespace migration
