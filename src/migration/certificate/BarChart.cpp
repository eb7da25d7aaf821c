// SPDX-License-Identifier: Apache-2.0

#include "migration/certificate/BarChart.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <algorithm>

namespace migration {

namespace {
// Bar colours: stored, refused, and what is neither. The legend in tablesSection repeats the first
// two as hex and shows a darker grey for the third.
const QColor Stored(0x3a, 0x8d, 0x4f);
const QColor Refused(0xc6, 0x3b, 0x2f);
const QColor Unread(0xd8, 0xd8, 0xd8);
} // namespace

QImage barChart(const QList<TableCount>& tables, int width) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // The font grows with the image, but is never below 12 px. At the 1600 px width
    // fillCertificate asks for, it is 1600 / 60 = 26 px.
    font.setPixelSize(std::max(12, width / 60));
    const QFontMetrics metrics(font);
    const int row = metrics.height() * 2;
    // The image is at least one row high, so an empty table list still gives a valid blank white
    // image rather than a zero-height one.
    QImage image(width, std::max<int>(row, row * int(tables.size())), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    int label = 0;
    // This starts at 1, so the scale never divides by zero when every table read no rows.
    std::int64_t largest = 1;
    for (const TableCount& t : tables) {
        label = std::max(label, metrics.horizontalAdvance(t.table));
        largest = std::max(largest, t.read);
    }
    const int left = label + metrics.averageCharWidth() * 2;
    const int count = metrics.horizontalAdvance(QLocale().toString(qint64(largest))) +
                      metrics.averageCharWidth() * 2;
    // The room left for the longest bar after the label column and the count column is kept at
    // least 1 pixel.
    const double room = std::max(1, width - left - count);
    for (int i = 0; i < tables.size(); ++i) {
        const TableCount& t = tables[i];
        const int top = i * row;
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, top, label, row), Qt::AlignVCenter | Qt::AlignLeft, t.table);
        // Each bar is scaled to the largest table. With room 1000 px, read 250 and largest 1000,
        // the bar is 250 px long.
        const QRectF bar(left, top + row * 0.2, room * double(t.read) / double(largest), row * 0.6);
        const auto part = [&](double from, std::int64_t n, const QColor& colour) {
            // Each segment takes its share of this table's own bar. A table that read nothing
            // draws zero-width parts.
            const double w = t.read ? bar.width() * double(n) / double(t.read) : 0;
            painter.fillRect(QRectF(bar.left() + from, bar.top(), w, bar.height()), colour);
            return from + w;
        };
        double at = part(0, t.stored, Stored);
        at = part(at, t.refused, Refused);
        // The grey rest is clamped at zero, so stored plus refused above read never gives a
        // negative width.
        part(at, std::max<std::int64_t>(0, t.read - t.stored - t.refused), Unread);
        painter.drawText(QRectF(bar.right() + metrics.averageCharWidth(), top, count, row),
                         Qt::AlignVCenter | Qt::AlignLeft, QLocale().toString(qint64(t.read)));
    }
    return image;
}

} // namespace migration
