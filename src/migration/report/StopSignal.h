// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace migration {

// Where the run's commit stands.
enum class CommitState {
    NotSent,
    Sent,      // under way, or its link broke on the way: the outcome is unknown
    Committed, // the server said it was committed
    Refused,   // the server refused it: the run is undone
};

// The operator's stop, as a run sees it between two rows. While the operator
// is being asked whether to stop, the run is held at its next check, so that
// nothing moves on (least of all a commit) until the answer comes. The run
// checks from its own thread; the window holds, resumes and stops from its.
class StopSignal {
public:
    // A run's check between two rows: waits while held; true once a stop
    // was asked.
    bool stopped() const;
    // Whether a stop was asked; never waits.
    bool requested() const { return stop_.load(); }

    // Asks the run to stop and lets a held run go on to see it. False when
    // the run has passed the point of no return (stoppedBeforeCommit()) or
    // is being undone: nothing it runs then may be cancelled. True: the
    // caller cancels what runs now, then calls cancelsSent().
    bool request();
    void cancelsSent();
    // Holds the run at its next check until resume() or request(). True when
    // the run has passed the point of no return, so that the operator can be
    // told what a stop would still do.
    bool hold();
    void resume();
    // Whether a run is waiting in a check now.
    bool waiting() const;

    // A run's check right before its commit: waits while held; true when a
    // stop was asked, else the commit may begin and request() leaves it
    // alone from now on.
    bool stoppedBeforeCommit();
    // The same before the commit of one part of a run of several (a price
    // list): a stop asked during it is held until it ends, and the run then
    // stops before the next part.
    bool stoppedBeforePartCommit();
    // That part's commit is over: statements may be cancelled again. Sent:
    // it ended unanswered, its outcome unknown.
    void partCommitEnded(CommitState end = CommitState::Committed);
    // The commit is over: statements may be cancelled again.
    void commitEnded(CommitState end);
    // Whether this run has begun its commit (a part's does not count).
    bool commitBegun() const;
    // Sent also while one part's commit is under way, or ended unanswered.
    CommitState commitState() const;

    // The run is being undone: waits until the cancels of a stop already
    // asked are sent, so that clearing them next leaves none pending, and
    // until endUndo() a stop cancels nothing: the undo runs whole.
    void beginUndo();
    void endUndo();

    // For a new run.
    void reset();

private:
    void waitWhileHeld(std::unique_lock<std::mutex>& lock) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable released_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> held_{false};
    mutable int waiting_ = 0;
    bool committing_ = false;
    CommitState commit_ = CommitState::NotSent;
    bool partSent_ = false;
    bool undoing_ = false;
    int cancelling_ = 0; // stops whose cancels are being sent
};

} // namespace migration
