// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Query.h"

#include <cstdint>

namespace migration {

// The chart number an image of each patient gets: the patient's first chart
// in the order the source stores its charts, 0 without one. Asked in
// ascending patient order, it walks the charts once.
class FirstCharts {
public:
    explicit FirstCharts(db::Connection& source);
    std::int32_t chartOf(std::int64_t patient);

private:
    db::Query charts_;
};

} // namespace migration
