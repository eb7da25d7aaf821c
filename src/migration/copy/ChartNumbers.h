// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QHash>
#include <cstdint>

namespace db {
class Connection;
}

namespace migration {

// The chart number of each patient as the source file holds it: the first
// chart of the patient in the order the source returns its charts. Read in
// one pass instead of one query per image row.
class ChartNumbers {
public:
    void load(db::Connection& source);
    bool loaded() const { return loaded_; }
    // 0 for a patient without a chart.
    std::int32_t chartOf(std::int64_t patient) const { return first_.value(patient, 0); }

private:
    QHash<std::int64_t, std::int32_t> first_;
    bool loaded_ = false;
};

} // namespace migration
