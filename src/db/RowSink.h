// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class DbError;
class Query;
class Value;

// Where a copy's new rows go. Each row handed over is settled exactly once,
// in the order handed over: stored (no error) or refused with the
// database's own error for that row alone. A sink may hold rows back and
// settle them later, at the latest in finish().
class RowSink {
public:
    // refusal is null for a stored row. It may throw to stop the copy.
    using Settled = std::function<void(std::int64_t row, const DbError* refusal)>;

    virtual ~RowSink() = default;
    // Takes the row being appended on the query (its assigned columns) and
    // leaves the query browsing. row is the caller's own number for it.
    virtual void store(Query& target, std::int64_t row) = 0;
    // Settles every row still held.
    virtual void finish() = 0;
    // The copy is cut short by something other than a row: settles the rows
    // handed over, where that costs no round trip, so that the copy counts
    // them as it counts rows stored at once. Errors are the caller's to drop.
    virtual void finishCut() {}
    // True when store() settles each row before it returns; a refused row
    // is then settled while the query still holds its values.
    virtual bool settlesAtOnce() const = 0;
    // For a sink that settles later, while a refusal is being settled: the
    // refused insert's assigned values and their field numbers on the query,
    // as handed over, so that its caller need keep no copy of every row.
    virtual bool refusedValues(const std::vector<int>*& fields,
                               const std::vector<Value>*& values) const {
        (void)fields;
        (void)values;
        return false;
    }
};

// One statement per row on the embedded engine; rows in groups, one round
// trip per group, when the target's database is reached through a server.
// background: the groups may run beside the caller, who then makes no other
// use of the target's connection until finish().
std::unique_ptr<RowSink> makeRowSink(Query& target, RowSink::Settled settled,
                                     bool background = false);

} // namespace db
