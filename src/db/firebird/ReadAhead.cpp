// SPDX-License-Identifier: Apache-2.0

#include "db/firebird/ReadAhead.h"

#include "common/Clocks.h"
#include "db/ReaderTime.h"

#include <atomic>

namespace db {

namespace {

std::atomic<std::int64_t> readersCpu{0};

// Adds the reader thread's processor time as it ends.
struct CountCpu {
    ~CountCpu() { readersCpu += threadCpuNanoseconds(); }
};

qsizetype weigh(const std::vector<Value>& values) {
    qsizetype bytes = static_cast<qsizetype>(values.size() * sizeof(Value));
    for (const Value& v : values)
        bytes += v.heldBytes();
    return bytes;
}

} // namespace

std::int64_t readAheadCpuNanoseconds() {
    return readersCpu.load();
}

ReadAhead::ReadAhead(Fetch fetch, Limits limits)
    : fetch_(std::move(fetch)), limits_(limits), reader_([this] { read(); }) {}

ReadAhead::~ReadAhead() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    reader_.join();
}

std::size_t ReadAhead::takerBatch() const {
    return qMax<std::size_t>(1, limits_.rows / 8);
}

bool ReadAhead::roomFor(qsizetype bytes) const {
    return rows_.empty() || (rows_.size() < limits_.rows && queuedBytes_ + bytes <= limits_.bytes);
}

void ReadAhead::read() {
    const CountCpu count;
    std::vector<std::vector<Value>> spent;
    for (;;) {
        Row row;
        if (!spent.empty()) {
            row.values = std::move(spent.back());
            spent.pop_back();
        }
        // The values the taker is done with go here, on the thread that
        // made them: freeing memory another thread allocated costs more.
        spent.clear();
        row.values.clear();
        bool more = false;
        std::exception_ptr error;
        try {
            more = fetch_(row.values);
        } catch (...) {
            error = std::current_exception();
        }
        std::unique_lock lock(mutex_);
        if (error || !more) {
            error_ = error;
            ended_ = true;
            if (takerWaits_)
                changed_.notify_all();
            return;
        }
        row.bytes = weigh(row.values);
        if (!stopping_ && !roomFor(row.bytes)) {
            // Woken only once the taker has drained half: waking for each
            // row taken would cost a switch of threads per row.
            readerWaits_ = true;
            if (takerWaits_)
                changed_.notify_all();
            changed_.wait(lock, [&] {
                return stopping_ || rows_.empty() ||
                       (rows_.size() <= limits_.rows / 2 &&
                        queuedBytes_ + row.bytes <= limits_.bytes);
            });
            readerWaits_ = false;
        }
        if (stopping_)
            return;
        queuedBytes_ += row.bytes;
        rows_.push_back(std::move(row));
        spent.swap(spent_);
        if (takerWaits_ && rows_.size() >= takerBatch())
            changed_.notify_all();
    }
}

bool ReadAhead::take(std::vector<Value>& values) {
    std::unique_lock lock(mutex_);
    if (rows_.empty() && !ended_) {
        // Woken once a few rows are ready, not for each: a reader slower
        // than its taker would cost a switch of threads per row.
        takerWaits_ = true;
        changed_.wait(lock, [&] {
            return ended_ || rows_.size() >= takerBatch() || (!rows_.empty() && readerWaits_);
        });
        takerWaits_ = false;
    }
    if (rows_.empty()) {
        if (error_)
            std::rethrow_exception(error_);
        return false;
    }
    Row next = std::move(rows_.front());
    rows_.pop_front();
    queuedBytes_ -= next.bytes;
    if (!values.empty())
        spent_.push_back(std::move(values));
    const bool wake =
        readerWaits_ &&
        (rows_.empty() || (rows_.size() <= limits_.rows / 2 && queuedBytes_ <= limits_.bytes / 2));
    lock.unlock();
    if (wake)
        changed_.notify_all();
    values = std::move(next.values);
    return true;
}

} // namespace db
