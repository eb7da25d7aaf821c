// SPDX-License-Identifier: Apache-2.0

#include "db/firebird/PipelinedRowSink.h"

#include "common/Clocks.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/ReaderTime.h"
#include "db/firebird/FbSession.h"

#include <QCoreApplication>

using namespace Firebird;

namespace db {

namespace {

// Rows handed to the writer at a time: fewer would cost a switch of threads
// per few rows, more would keep the writer waiting at the start.
constexpr std::size_t rowsPerHand = 64;
// Rows handed over and not yet stored, at most: beyond, the caller waits
// until half are.
constexpr std::int64_t rowsAhead = 1024;

std::atomic<std::int64_t> writersCpu{0};

// Adds the writer thread's processor time as it ends.
struct CountCpu {
    ~CountCpu() { writersCpu += threadCpuNanoseconds(); }
};

} // namespace

std::int64_t writeBehindCpuNanoseconds() {
    return writersCpu.load();
}

PipelinedRowSink::PipelinedRowSink(Connection& connection, Settled settled)
    : connection_(connection), settled_(std::move(settled)), writer_([this] { write(); }) {}

PipelinedRowSink::~PipelinedRowSink() {
    // Left with an error: what is still handed over goes with the caller's
    // transaction, but the writer must end before what it uses goes away.
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void PipelinedRowSink::store(Query& target, std::int64_t number) {
    Row row;
    row.number = number;
    if (target.state() == Query::State::Edit) {
        Query::PendingWrite update = target.pendingUpdate();
        target.markStored();
        if (update.sql.isEmpty()) {
            // Nothing to store: settled in its turn.
            finish();
            settled_(number, nullptr);
            return;
        }
        std::string key(1, 'U');
        key += update.sql.toStdString();
        std::unique_ptr<Statement>& s = statements_[key];
        if (!s)
            s = std::make_unique<Statement>(Statement{target.tableName(), update.sql, {}, false});
        row.statement = s.get();
        row.values = std::move(update.values);
    } else {
        fields_.clear();
        row.values.reserve(static_cast<std::size_t>(target.fieldCount()));
        target.takeInserted(row.values, fields_);
        const QString table = target.tableName();
        if (!lastInsert_ || lastInsert_->fields != fields_ || table != insertTable_) {
            // The statement of an insert is its table and its assigned columns.
            if (table != insertTable_) {
                insertTable_ = table;
                insertKey_.assign(1, 'I');
                insertKey_ += table.toStdString();
                insertKey_ += '\0';
            }
            std::string key = insertKey_;
            for (const int i : fields_) {
                key += static_cast<char>(i & 0xff);
                key += static_cast<char>(i >> 8);
            }
            std::unique_ptr<Statement>& s = statements_[key];
            if (!s)
                s = std::make_unique<Statement>(
                    Statement{table, target.insertSql(fields_), fields_, true});
            lastInsert_ = s.get();
        }
        row.statement = lastInsert_;
    }
    filling_.push_back(std::move(row));
    if (filling_.size() >= rowsPerHand)
        hand();
}

void PipelinedRowSink::hand() {
    if (!filling_.empty()) {
        const auto n = static_cast<std::int64_t>(filling_.size());
        std::vector<Row> rows;
        rows.reserve(rowsPerHand);
        rows.swap(filling_);
        bool wake = false;
        {
            const std::lock_guard lock(mutex_);
            toWrite_.push_back(std::move(rows));
            unwritten_ += n;
            wake = writerWaits_;
        }
        if (wake)
            changed_.notify_all();
    }
    settle();
    // Too far ahead: woken once the writer has caught up halfway, not for
    // each of its batches, which would cost a switch of threads for each.
    while (unwrittenNow() > rowsAhead) {
        waitForWriter(rowsAhead / 2);
        settle();
    }
}

void PipelinedRowSink::finish() {
    if (broken_)
        return;
    hand();
    while (unwrittenNow() > 0 || !writtenEmpty()) {
        waitForWriter(0);
        settle();
    }
}

std::int64_t PipelinedRowSink::unwrittenNow() {
    const std::lock_guard lock(mutex_);
    return unwritten_;
}

bool PipelinedRowSink::writtenEmpty() {
    const std::lock_guard lock(mutex_);
    return written_.empty();
}

void PipelinedRowSink::waitForWriter(std::int64_t unwritten) {
    std::unique_lock lock(mutex_);
    callerWaitsFor_ = unwritten;
    callerWaits_ = true;
    changed_.wait(lock, [&] { return unwritten_ <= unwritten || heldOnRefusal_; });
    callerWaits_ = false;
}

void PipelinedRowSink::settle() {
    std::deque<Row> done;
    bool held = false;
    {
        const std::lock_guard lock(mutex_);
        done.swap(written_);
        held = heldOnRefusal_;
    }
    // A refused row comes last, and the writer waits until it is settled:
    // the target is then just as that row left it.
    try {
        for (Row& row : done) {
            settling_ = &row;
            settled_(row.number, row.error ? &*row.error : nullptr);
        }
        settling_ = nullptr;
    } catch (...) {
        // The row that stopped the copy is the last one settled.
        settling_ = nullptr;
        broken_ = true;
        throw;
    }
    if (held) {
        {
            const std::lock_guard lock(mutex_);
            heldOnRefusal_ = false;
        }
        changed_.notify_all();
    }
}

bool PipelinedRowSink::refusedValues(const std::vector<int>*& fields,
                                     const std::vector<Value>*& values) const {
    if (!settling_ || !settling_->error || !settling_->statement->insert)
        return false;
    fields = &settling_->statement->fields;
    values = &settling_->values;
    return true;
}

void PipelinedRowSink::write() {
    const CountCpu count;
    std::unordered_map<const Statement*, FbStatement> prepared;
    std::optional<DbError> fault;
    for (;;) {
        std::vector<Row> rows;
        {
            std::unique_lock lock(mutex_);
            writerWaits_ = true;
            changed_.wait(lock, [&] { return stopping_ || !toWrite_.empty(); });
            writerWaits_ = false;
            if (stopping_)
                return;
            rows = std::move(toWrite_.front());
            toWrite_.pop_front();
        }
        std::size_t from = 0;
        const auto handBack = [&](std::size_t to) {
            // Under the lock: rows [from, to) are done.
            unwritten_ -= static_cast<std::int64_t>(to - from);
            for (; from < to; ++from)
                written_.push_back(std::move(rows[from]));
            return callerWaits_ && (unwritten_ <= callerWaitsFor_ || heldOnRefusal_);
        };
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (stopping_)
                return;
            Row& row = rows[i];
            // After a stop or a broken link the rest is not tried: its rows
            // only carry the fault back to be settled.
            if (fault) {
                row.error = fault;
                continue;
            }
            writeRow(row, prepared);
            if (!row.error)
                continue;
            if (row.error->isCancelled() || row.error->isLostLink()) {
                fault = row.error;
                continue;
            }
            std::unique_lock lock(mutex_);
            heldOnRefusal_ = true;
            handBack(i + 1);
            changed_.notify_all();
            changed_.wait(lock, [&] { return stopping_ || !heldOnRefusal_; });
            if (stopping_)
                return;
        }
        bool wake = false;
        {
            const std::lock_guard lock(mutex_);
            wake = handBack(rows.size());
        }
        if (wake)
            changed_.notify_all();
    }
}

void PipelinedRowSink::writeRow(Row& row,
                                std::unordered_map<const Statement*, FbStatement>& prepared) {
    FbSession& session = connection_.session();
    try {
        session.write([&](ITransaction* tx) {
            auto found = prepared.find(row.statement);
            if (found == prepared.end())
                found = prepared
                            .emplace(row.statement,
                                     FbStatement::prepare(session, tx, row.statement->sql))
                            .first;
            executeStatement(session, tx, found->second, row.values);
        });
    } catch (const DbError& e) {
        row.error = e.withContext(QCoreApplication::translate("Query", "Cannot store the row in %1")
                                      .arg(row.statement->table));
    }
}

} // namespace db
