// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <cstdint>

namespace migration {

// How many rows one table of the target patient file holds.
struct TargetTableRows {
    QString table;
    std::int64_t rows = 0;
};

} // namespace migration
