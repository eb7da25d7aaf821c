#include "migration/report/StopSignal.h"

namespace migration {

void StopSignal::waitWhileHeld(std::unique_lock<std::mutex>& lock) const {
    ++waiting_;
    released_.wait(lock, [this] { return !held_.load() || stop_.load(); });
    --waiting_;
}

bool StopSignal::stopped() const {
    // Checked for every row: the lock only while the operator is asked.
    if (!held_.load())
        return stop_.load(std::memory_order_relaxed);
    std::unique_lock lock(mutex_);
    waitWhileHeld(lock);
    return stop_.load();
}

bool StopSignal::request() {
    std::lock_guard lock(mutex_);
    stop_.store(true);
    held_.store(false);
    released_.notify_all();
    return !committing_;
}

bool StopSignal::hold() {
    std::lock_guard lock(mutex_);
    held_.store(true);
    return commitBegun_;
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

bool StopSignal::stoppedBeforeCommit() {
    std::unique_lock lock(mutex_);
    waitWhileHeld(lock);
    if (stop_.load())
        return true;
    committing_ = true;
    commitBegun_ = true;
    return false;
}

bool StopSignal::stoppedBeforePartCommit() {
    std::unique_lock lock(mutex_);
    waitWhileHeld(lock);
    if (stop_.load())
        return true;
    committing_ = true;
    return false;
}

void StopSignal::commitEnded() {
    std::lock_guard lock(mutex_);
    committing_ = false;
}

bool StopSignal::commitBegun() const {
    std::lock_guard lock(mutex_);
    return commitBegun_;
}

void StopSignal::reset() {
    std::lock_guard lock(mutex_);
    stop_.store(false);
    held_.store(false);
    committing_ = false;
    commitBegun_ = false;
    released_.notify_all();
}

} // namespace migration
