// SPDX-License-Identifier: Apache-2.0

#include "migration/run/SourceRowCounts.h"

#include "db/DbError.h"
#include "db/Query.h"

namespace migration {

// counter_ is declared last, so the thread that runs run() starts only once every member it reads
// exists.
SourceRowCounts::SourceRowCounts(const QString& connectionParams, QStringList statements)
    : connection_(connectionParams), statements_(std::move(statements)),
      counter_([this] { run(); }) {}

SourceRowCounts::~SourceRowCounts() {
    bool cancel = false;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // Cancels only while a count may be under way: before the connect there is nothing to cut,
        // and once ended_ is set the connection is closed. stopping_ also stops run() before its
        // next statement.
        cancel = connected_ && !ended_;
    }
    if (cancel)
        connection_.cancelOperation();
    counter_.join();
}

std::optional<std::int64_t> SourceRowCounts::count(int i) {
    std::unique_lock lock(mutex_);
    // A negative i passes the wait at once and gets none; an i past the last statement waits for
    // the end, then gets none.
    changed_.wait(lock, [&] { return ended_ || static_cast<int>(counts_.size()) > i; });
    if (i < 0 || i >= static_cast<int>(counts_.size()))
        return std::nullopt;
    return counts_[static_cast<std::size_t>(i)];
}

void SourceRowCounts::run() {
    try {
        connection_.setOrigin(db::DatabaseRole::Source, {});
        connection_.connect();
        {
            const std::lock_guard lock(mutex_);
            connected_ = true;
        }
        for (const QString& sql : statements_) {
            {
                const std::lock_guard lock(mutex_);
                if (stopping_)
                    break;
            }
            std::optional<std::int64_t> n;
            try {
                db::Query q(connection_, sql);
                // A query that fails without being cancelled still stores an empty count, so each
                // slot keeps the index of its statement.
                n = q.firstInt();
            } catch (const db::DbError& e) {
                if (e.isCancelled())
                    break;
            }
            {
                const std::lock_guard lock(mutex_);
                counts_.push_back(n);
            }
            changed_.notify_all();
        }
    } catch (const db::DbError&) {
        // Without a count the copy counts for itself.
    }
    try {
        connection_.disconnect();
    } catch (const db::DbError&) {
    }
    {
        const std::lock_guard lock(mutex_);
        // Set on every path, a failed connect included, so every waiter in count() is woken.
        ended_ = true;
    }
    changed_.notify_all();
}

} // namespace migration
