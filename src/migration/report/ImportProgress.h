// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace migration {

// Where a run stands: the table (or "note" while the notes are converted),
// rows done and rows in all. Reported from the thread that runs the import.
struct ImportProgress {
    QString table;
    std::int64_t done = 0;
    std::int64_t total = 0;
};

using ProgressCallback = std::function<void(const ImportProgress&)>;

} // namespace migration
