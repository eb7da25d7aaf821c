// SPDX-License-Identifier: Apache-2.0

#include "migration/report/StopSignal.h"

namespace migration {

// The caller holds mutex_. The count lets waiting() tell the window that a run sits in a check.
void StopSignal::waitWhileHeld(std::unique_lock<std::mutex>& lock) const {
    ++waiting_;
    // Wakes on resume(), request() or reset(); a stop releases a hold even if held_ were set
    // again.
    released_.wait(lock, [this] { return !held_.load() || stop_.load(); });
    --waiting_;
}

// When held, the run blocks here until resume() or request(), then reports the stop as it then
// stands.
bool StopSignal::stopped() const {
    // Checked for every row: the lock only while the operator is asked.
    if (!held_.load())
        return stop_.load(std::memory_order_relaxed);
    std::unique_lock lock(mutex_);
    waitWhileHeld(lock);
    return stop_.load();
}

// The stop and release go in under the lock, so a run entering a check sees both or neither.
bool StopSignal::request() {
    std::lock_guard lock(mutex_);
    stop_.store(true);
    held_.store(false);
    released_.notify_all();
    // Past stoppedBeforeCommit() or inside an undo, the stop is recorded but nothing is to be
    // cancelled.
    if (committing_ || undoing_)
        return false;
    // Counts this caller's cancels as pending until cancelsSent(), so beginUndo() waits for them.
    ++cancelling_;
    return true;
}

// Never below zero; the notify lets beginUndo() see the count reach zero.
void StopSignal::cancelsSent() {
    std::lock_guard lock(mutex_);
    if (cancelling_ > 0)
        --cancelling_;
    released_.notify_all();
}

// Only the whole run's commit counts here; a part's commit sets partSent_, not commit_.
bool StopSignal::hold() {
    std::lock_guard lock(mutex_);
    held_.store(true);
    return commit_ == CommitState::Sent || commit_ == CommitState::Committed;
}

void StopSignal::resume() {
    std::lock_guard lock(mutex_);
    held_.store(false);
    released_.notify_all();
}

bool StopSignal::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_ > 0;
}

// Once this returns false, committing_ makes request() leave the run's statements alone until
// commitEnded().
bool StopSignal::stoppedBeforeCommit() {
    std::unique_lock lock(mutex_);
    waitWhileHeld(lock);
    if (stop_.load())
        return true;
    committing_ = true;
    commit_ = CommitState::Sent;
    return false;
}

bool StopSignal::stoppedBeforePartCommit() {
    std::unique_lock lock(mutex_);
    waitWhileHeld(lock);
    if (stop_.load())
        return true;
    committing_ = true;
    partSent_ = true;
    return false;
}

// Sent keeps partSent_ set, so commitState() reports an unknown outcome for that part.
void StopSignal::partCommitEnded(CommitState end) {
    std::lock_guard lock(mutex_);
    committing_ = false;
    // Answered, the next part has sent nothing yet.
    partSent_ = end == CommitState::Sent;
}

void StopSignal::commitEnded(CommitState end) {
    std::lock_guard lock(mutex_);
    committing_ = false;
    commit_ = end;
}

bool StopSignal::commitBegun() const {
    std::lock_guard lock(mutex_);
    return commit_ != CommitState::NotSent;
}

CommitState StopSignal::commitState() const {
    std::lock_guard lock(mutex_);
    return partSent_ ? CommitState::Sent : commit_;
}

// Set before waiting, so a request() arriving meanwhile adds no cancels.
void StopSignal::beginUndo() {
    std::unique_lock lock(mutex_);
    undoing_ = true;
    released_.wait(lock, [this] { return cancelling_ == 0; });
}

void StopSignal::endUndo() {
    std::lock_guard lock(mutex_);
    undoing_ = false;
}

void StopSignal::reset() {
    std::lock_guard lock(mutex_);
    stop_.store(false);
    held_.store(false);
    committing_ = false;
    commit_ = CommitState::NotSent;
    partSent_ = false;
    undoing_ = false;
    released_.notify_all();
}

} // namespace migration
