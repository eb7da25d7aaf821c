// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace migration {

// How fast one step goes: rows per second so far and the time left at that
// pace. Shared by every front door, so the window and qvimp agree.
struct ProgressRate {
    double rowsPerSecond = 0;          // 0 until a row is done and time has passed
    std::optional<qint64> secondsLeft; // known once there is a rate and rows remain
    bool finished = false;             // every row done
    qint64 secondsTaken = 0;           // rounded
};

ProgressRate EstimateRate(std::int64_t done, std::int64_t total, qint64 elapsedMs);

// "0:07", "12:03", "1:02:03".
QString formatDuration(qint64 seconds);

} // namespace migration
