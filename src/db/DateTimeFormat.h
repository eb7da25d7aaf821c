// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

#include "db/TimeTicks.h"

namespace db {

// The process-wide way dates and times become text: the user's short date
// format and long time format (without time zone), with a time separator of
// its own that the front doors may change at start.
class DateTimeFormat {
public:
    static QString dateFormat();
    static QString timeFormat(); // with the current time separator
    static QChar timeSeparator();
    static void setTimeSeparator(QChar sep);
    static void setDateFormat(const QString& format);
    static void setTimeFormat(const QString& format); // written with ':'
    // Formats of a locale: its short date and long time format without time
    // zone, its time separator; a C locale gives dd/MM/yyyy and HH:mm:ss.
    static void useLocale(const QLocale& locale);
    // Back to what the system locale gives.
    static void reset();

    // The user's formats show whole seconds, as the default text of a time
    // always has: the notes' dates in a diary read so.
    static QString formatDate(QDate d);
    static QString formatTime(TimeTicks t);
    // A timestamp at midnight shows the date alone.
    static QString formatDateTime(const Timestamp& ts);

    // As the engine writes a value: "2024-02-29 13:01:02.3000", "13:01:02.3000";
    // every digit of the fraction shows.
    static QString exactText(const Timestamp& ts);
    static QString exactTimeText(TimeTicks t);

    // Reads the formats above, then ISO 8601 (a date, a blank or 'T', a
    // time); an invalid result when neither fits. A time may end in a
    // fraction of a second of up to four digits (".1234" or ",5"), as the
    // engine reads one.
    static QDate parseDate(const QString& text);
    static std::optional<TimeTicks> parseTime(const QString& text);
    static std::optional<Timestamp> parseTimestamp(const QString& text);

    // Strips zone letters from a Qt time format: "HH:mm:ss t" -> "HH:mm:ss".
    static QString withoutTimeZone(const QString& format);
};

} // namespace db
