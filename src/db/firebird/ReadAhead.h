// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Value.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace db {

// How far ahead a reader may go, whichever comes first; one row is always
// let through, however long.
struct ReadAheadLimits {
    std::size_t rows = 256;
    qsizetype bytes = 4 << 20;
};

// Reads a cursor's rows on a thread of its own, a bounded number ahead of
// the thread that takes them, so that the engine reading the next rows
// works while the taker does its own work with the current one.
class ReadAhead {
public:
    // Called on the reader's thread only, one row after another: fills the
    // row's values and returns true, or returns false at the end. What it
    // throws reaches take() at that row.
    using Fetch = std::function<bool(std::vector<Value>&)>;

    using Limits = ReadAheadLimits;

    explicit ReadAhead(Fetch fetch, Limits limits = Limits());
    // Stops the reader once its current row is read and waits for it.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Puts the next row's values in row and returns true; false at the end.
    // What row held before goes back to the reader, to be let go of on its
    // thread. The reader's error is thrown here at the row where it
    // happened, and again on every later call; row is then left as it was.
    bool take(std::vector<Value>& row);

private:
    struct Row {
        std::vector<Value> values;
        qsizetype bytes = 0;
    };

    void read();
    bool roomFor(qsizetype bytes) const;
    // Rows ready before a waiting taker is woken.
    std::size_t takerBatch() const;

    Fetch fetch_;
    Limits limits_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Row> rows_;
    qsizetype queuedBytes_ = 0;
    bool ended_ = false;
    bool stopping_ = false;
    bool readerWaits_ = false;
    bool takerWaits_ = false;
    std::exception_ptr error_;
    std::vector<std::vector<Value>> spent_; // handed back by the taker
    std::thread reader_;                    // last: starts once the rest is ready
};

} // namespace db
