// SPDX-License-Identifier: Apache-2.0

#include "cli/ProgressPrinter.h"

#include "cli/NumberText.h"

#include <QFile>
#include <unistd.h>

namespace {

// The bar has 24 cells: at 50% done it shows 12 '#' and 12 '.'.
constexpr int BarWidth = 24;
// In Bar style, redraws come at most once per 100 ms of the table's clock, except on a new table's
// first update and when the table finishes.
constexpr qint64 BarRedrawMs = 100;

} // namespace

ProgressPrinter::ProgressPrinter(QTextStream& err, Style style, qint64 lineIntervalMs)
    : err_(err), style_(style), lineIntervalMs_(lineIntervalMs) {}

ProgressPrinter::Style ProgressPrinter::styleFor(QTextStream& err) {
    // Only a QFile has a descriptor to test; a stream on a string or any other device gets Lines.
    auto* file = qobject_cast<QFile*>(err.device());
    if (file && file->handle() >= 0 && isatty(file->handle()))
        return Style::Bar;
    return Style::Lines;
}

QString ProgressPrinter::describe(const migration::ImportProgress& p) const {
    QStringList parts{p.total > 0
                          ? tr("%1/%2 rows").arg(groupedNumber(p.done), groupedNumber(p.total))
                          : tr("%1 rows").arg(groupedNumber(p.done))};
    const migration::ProgressRate rate =
        migration::EstimateRate(p.done, p.total, tableClock_.elapsed());
    if (rate.rowsPerSecond > 0)
        parts << tr("%1 rows/s").arg(groupedNumber(static_cast<qint64>(rate.rowsPerSecond)));
    if (rate.secondsLeft)
        parts << tr("%1 left").arg(formatDuration(*rate.secondsLeft));
    if (rate.finished)
        parts << formatDuration(rate.secondsTaken);
    return parts.join(QStringLiteral(", "));
}

void ProgressPrinter::drawBar(const migration::ImportProgress& p) {
    // Capped at 1, so a done count past the total fills the bar and shows 100%; with no total the
    // bar stays empty at 0%.
    const double share = p.total > 0 ? qMin(1.0, static_cast<double>(p.done) / p.total) : 0.0;
    const int filled = static_cast<int>(share * BarWidth);
    const QString bar =
        QString(filled, QLatin1Char('#')) + QString(BarWidth - filled, QLatin1Char('.'));
    // '\r' goes back to the line's start and ESC[K clears whatever a longer earlier draw left past
    // the new end.
    err_ << '\r'
         << QStringLiteral("%1 [%2] %3% ")
                .arg(p.table, -10)
                .arg(bar)
                .arg(static_cast<int>(share * 100), 3)
         << describe(p) << "\x1b[K";
    err_.flush();
    barOpen_ = true;
}

void ProgressPrinter::update(const migration::ImportProgress& p) {
    const bool newTable = p.table != table_;
    // A new table name ends any open bar line and restarts the clock and both markers, so the new
    // table draws at once.
    if (newTable) {
        finish();
        table_ = p.table;
        tableClock_.start();
        lastDrawMs_ = -1;
        lastDone_ = -1;
    }
    const qint64 now = tableClock_.elapsed();
    const bool finished = p.total > 0 && p.done >= p.total;
    if (style_ == Style::Bar) {
        if (newTable || finished || now - lastDrawMs_ >= BarRedrawMs) {
            drawBar(p);
            lastDrawMs_ = now;
        }
        return;
    }
    const bool due = lastDrawMs_ < 0 || now - lastDrawMs_ >= lineIntervalMs_;
    // Lines style prints only when done moved since the last line, so a finished table reported
    // twice prints once.
    if ((newTable || due || finished) && p.done != lastDone_) {
        err_ << p.table << ": " << describe(p) << '\n';
        err_.flush();
        lastDrawMs_ = now;
        lastDone_ = p.done;
    }
}

void ProgressPrinter::finish() {
    if (barOpen_) {
        err_ << '\n';
        err_.flush();
        barOpen_ = false;
    }
}
