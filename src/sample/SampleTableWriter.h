// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Query.h"
#include "sample/SampleRow.h"

#include <vector>

namespace db {
class Connection;
}

namespace sample {

// Appends generated rows to one table. Every column of the layout is set on
// every row, nulls included, so the layer keeps reusing one prepared INSERT.
class SampleTableWriter {
public:
    SampleTableWriter(db::Connection& connection, const SampleTable& table);

    void write(const SampleRow& row);
    qint64 written() const { return written_; }

private:
    db::Query query_;
    std::vector<int> fieldOf_; // layout column -> query field
    qint64 written_ = 0;
};

db::Value toDbValue(const SampleValue& value);

} // namespace sample
