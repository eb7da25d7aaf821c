#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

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

    static QString formatDate(QDate d);
    static QString formatTime(QTime t);
    // A timestamp at midnight shows the date alone.
    static QString formatDateTime(const QDateTime& dt);

    // Reads the formats above, then ISO 8601; an invalid result when neither fits.
    static QDate parseDate(const QString& text);
    static QTime parseTime(const QString& text);
    static QDateTime parseDateTime(const QString& text);

    // Strips zone letters from a Qt time format: "HH:mm:ss t" -> "HH:mm:ss".
    static QString withoutTimeZone(const QString& format);
};

} // namespace db
