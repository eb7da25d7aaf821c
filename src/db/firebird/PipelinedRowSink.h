// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/DbError.h"
#include "db/RowSink.h"
#include "db/Value.h"
#include "db/firebird/FbMessage.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace db {

class Connection;

// Stores each row with a statement of its own, as the query's own insert
// would, but on a thread of its own: the engine stores the last rows while
// the caller reads and converts the next ones. Rows are stored in the order
// handed over and settled in that order on the caller's thread. A refused
// row holds the writer until it is settled, so that whatever the caller
// asks of the target then meets it as it was right after that row.
//
// Only for a caller that makes no other use of the target's connection
// until finish(), but in the settling of a refusal.
class PipelinedRowSink : public RowSink {
public:
    PipelinedRowSink(Connection& connection, Settled settled);
    ~PipelinedRowSink() override;
    PipelinedRowSink(const PipelinedRowSink&) = delete;
    PipelinedRowSink& operator=(const PipelinedRowSink&) = delete;

    void store(Query& target, std::int64_t row) override;
    void finish() override;
    void finishCut() override { finish(); }
    bool settlesAtOnce() const override { return false; }
    bool refusedValues(const std::vector<int>*& fields,
                       const std::vector<Value>*& values) const override;

private:
    // Made on the caller's thread before its first row is handed over, and
    // never changed: the writer reads it freely.
    struct Statement {
        QString table;           // for messages
        QString sql;             // "?" markers
        std::vector<int> fields; // of an insert: the query's fields it sets, in order
        bool insert = false;
    };
    struct Row {
        std::int64_t number = 0;
        const Statement* statement = nullptr;
        std::vector<Value> values;
        std::optional<DbError> error;
    };

    void hand();
    // Settles what the writer is done with.
    void settle();
    // Until at most `unwritten` rows wait to be written, or a refusal is
    // to be settled.
    void waitForWriter(std::int64_t unwritten);
    std::int64_t unwrittenNow();
    bool writtenEmpty();
    void write();
    void writeRow(Row& row, std::unordered_map<const Statement*, FbStatement>& prepared);

    Connection& connection_;
    Settled settled_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;
    QString insertTable_;
    std::string insertKey_;
    // The fields set on the last insert, and its statement: rows of one
    // copy mostly set the same ones.
    std::vector<int> fields_;
    const Statement* lastInsert_ = nullptr;
    const Row* settling_ = nullptr; // the row being settled as refused
    std::vector<Row> filling_;
    bool broken_ = false; // a settled row stopped the copy

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<Row>> toWrite_;
    std::deque<Row> written_;
    std::int64_t unwritten_ = 0; // handed over, not yet back in written_
    bool heldOnRefusal_ = false; // the writer waits for its last row to be settled
    bool writerWaits_ = false;
    bool callerWaits_ = false;
    std::int64_t callerWaitsFor_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread writer_; // last: starts once the rest is ready
};

} // namespace db
