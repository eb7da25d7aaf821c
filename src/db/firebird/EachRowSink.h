// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/RowSink.h"

namespace db {

// Stores each row at once with the query's own insert.
class EachRowSink : public RowSink {
public:
    explicit EachRowSink(Settled settled) : settled_(std::move(settled)) {}
    void store(Query& target, std::int64_t row) override;
    void finish() override {}
    bool settlesAtOnce() const override { return true; }

private:
    Settled settled_;
};

} // namespace db
