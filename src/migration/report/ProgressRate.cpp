// SPDX-License-Identifier: Apache-2.0

#include "migration/report/ProgressRate.h"

namespace migration {

// secondsTaken rounds to the nearest second: 1499 ms gives 1 and 1500 gives 2. With 200 rows done
// in 4000 ms the rate is 50 rows per second, and with 1000 in all 800 remain, so 16 seconds are
// left. A total of 0 is never finished.
ProgressRate EstimateRate(std::int64_t done, std::int64_t total, qint64 elapsedMs) {
    ProgressRate rate;
    rate.finished = total > 0 && done >= total;
    rate.secondsTaken = (elapsedMs + 500) / 1000;
    if (elapsedMs <= 0 || done <= 0)
        return rate;
    rate.rowsPerSecond = static_cast<double>(done) * 1000.0 / static_cast<double>(elapsedMs);
    if (total > done)
        rate.secondsLeft =
            static_cast<qint64>(static_cast<double>(total - done) / rate.rowsPerSecond + 0.5);
    return rate;
}

// A negative input is shown as zero. 3723 gives "1:02:03" and 65 gives "1:05"; minutes are padded
// only after hours.
QString formatDuration(qint64 seconds) {
    if (seconds < 0)
        seconds = 0;
    const qint64 h = seconds / 3600;
    const qint64 m = seconds / 60 % 60;
    const qint64 s = seconds % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(h)
            .arg(m, 2, 10, QLatin1Char('0'))
            .arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

} // namespace migration
