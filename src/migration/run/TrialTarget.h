#pragma once

#include <QString>
#include <QTemporaryDir>

namespace db {
class Connection;
}

namespace migration {

// A trial on a local target runs on a copy the engine makes of it, so that
// the operator's file does not grow by what the trial writes and undoes.
// For as long as the object lives the connection points at the copy; then it
// points at the target again (connected if it was) and the copy is removed.
// Through a server the trial stays on the target itself: the copy would lie
// on the server's disk, beyond our reach to clean.
class TrialTarget {
public:
    // Whether a trial on this connection can run on a copy.
    static bool canCopy(const db::Connection& target);

    // Raises DbError when the engine cannot make the copy (no space, say);
    // the connection is then as it was.
    explicit TrialTarget(db::Connection& target);
    ~TrialTarget();
    TrialTarget(const TrialTarget&) = delete;
    TrialTarget& operator=(const TrialTarget&) = delete;

    QString copyPath() const { return copy_; }

private:
    db::Connection& target_;
    QString params_;
    bool wasConnected_;
    QTemporaryDir folder_;
    QString copy_;
};

} // namespace migration
