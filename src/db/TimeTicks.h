// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QDate>
#include <QTime>
#include <cstdint>

namespace db {

// A time of day as the engine keeps it: ten-thousandths of a second since
// midnight. QTime stops at milliseconds, so exact times travel as this count.
using TimeTicks = std::uint32_t;

inline constexpr TimeTicks TicksPerSecond = 10000;
inline constexpr TimeTicks TicksPerDay = 86400 * TicksPerSecond;

inline TimeTicks ticksOf(QTime t) {
    return static_cast<TimeTicks>(t.msecsSinceStartOfDay()) * 10;
}

// Whole milliseconds: the last digit of the fraction is dropped.
inline QTime timeOf(TimeTicks ticks) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ticks / 10));
}

// A date and its time of day, to the ten-thousandth of a second.
struct Timestamp {
    QDate date;
    TimeTicks time = 0;

    friend bool operator==(const Timestamp&, const Timestamp&) = default;
};

} // namespace db
