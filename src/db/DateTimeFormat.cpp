// SPDX-License-Identifier: Apache-2.0

#include "db/DateTimeFormat.h"

#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace db {

namespace {

// Current formats. The time is kept with ':' between its fields, and the separator is applied only
// when timeFormat() reads it, so setTimeSeparator changes the separator without touching the rest
// of the format.
struct Settings {
    QString date;
    QString time; // with ':' as separator
    QChar separator = QLatin1Char(':');
};

// The character between hours and minutes of a time format.
QChar separatorOf(const QString& format) {
    // Finds the first hour letter, skips its run, and takes the character after it if that is not
    // a letter. For "HH.mm.ss", i stops at 2 and returns '.'. A format with no hour letter, or
    // with a letter right after the hours, as in "HHmm", gives ':'.
    const qsizetype hour = format.indexOf(QRegularExpression(QStringLiteral("[Hh]")));
    if (hour < 0)
        return QLatin1Char(':');
    qsizetype i = hour;
    while (i < format.size() && (format[i] == QLatin1Char('H') || format[i] == QLatin1Char('h')))
        ++i;
    return i < format.size() && !format[i].isLetter() ? format[i] : QLatin1Char(':');
}

// A C locale gets fixed formats. Any other locale takes its short date and long time format, and
// any of these left empty falls back to the same fixed pair.
Settings fromLocale(const QLocale& locale) {
    Settings s;
    if (locale.language() == QLocale::C) {
        s.date = QStringLiteral("dd/MM/yyyy");
        s.time = QStringLiteral("HH:mm:ss");
    } else {
        s.date = locale.dateFormat(QLocale::ShortFormat);
        s.time = DateTimeFormat::withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
        if (s.date.isEmpty())
            s.date = QStringLiteral("dd/MM/yyyy");
        // Short formats often carry a two-digit year; dates in stored text
        // (a clinical diary) must not lose the century.
        if (!s.date.contains(QStringLiteral("yyyy")))
            s.date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
        // For "HH.mm.ss" the separator is '.', and the time is stored as "HH:mm:ss".
        if (s.time.isEmpty())
            s.time = QStringLiteral("HH:mm:ss");
        // Kept with ':' so that the separator can be changed on its own.
        s.separator = separatorOf(s.time);
        if (s.separator != QLatin1Char(':'))
            s.time.replace(s.separator, QLatin1Char(':'));
    }
    return s;
}

// Function-local statics are built on first use, and that first build is thread-safe.
QMutex& mutex() {
    static QMutex m;
    return m;
}

// Read from the system locale on the first call. Every caller in this file holds mutex() while
// using it.
Settings& settings() {
    static Settings s = fromLocale(QLocale::system());
    return s;
}

// Turns the stored ':' into the chosen separator, for example "HH:mm:ss" with '.' becomes
// "HH.mm.ss".
QString applySeparator(QString format, QChar sep) {
    if (sep != QLatin1Char(':'))
        format.replace(QLatin1Char(':'), sep);
    return format;
}

// A date's or a time's numbers; the other's letters are left to Qt.
struct Parts {
    // date picks which letters count: only d, M and yyyy for a date, only H, m and s for a time.
    bool date = false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// A format of numbers and separators only (dd/MM/yyyy, HH.mm.ss) written
// without Qt's general formatter, which costs a diary line more than the
// rest of it; nullopt for a format with anything else, which Qt writes.
std::optional<QString> numericText(const QString& format, const Parts& p) {
    // Each format character yields at most two output characters, given the ranges its callers
    // check (year 1000 to 9999, hour below 24). So the 32-character limit keeps the output within
    // 64.
    char16_t out[64];
    qsizetype n = 0;
    if (format.size() > 32)
        return std::nullopt;
    // Digits are collected least significant first, then written back in reverse. They are
    // zero-padded to width, which is a minimum: 7 with width 2 gives "07", and day 12 under a
    // single 'd' gives "12".
    const auto number = [&](int value, qsizetype width) {
        char16_t digits[4];
        int count = 0;
        do {
            digits[count++] = static_cast<char16_t>(u'0' + value % 10);
            value /= 10;
        } while (value > 0 && count < 4);
        for (qsizetype pad = count; pad < width; ++pad)
            out[n++] = u'0';
        while (count > 0)
            out[n++] = digits[--count];
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        i += run;
        // Runs of non-letters are copied as they are. A quote opens literal text, which falls
        // through to the final else and is left to Qt.
        if (!c.isLetter() && c != QLatin1Char('\'')) {
            for (qsizetype k = 0; k < run; ++k)
                out[n++] = c.unicode();
            continue;
        }
        const char16_t letter = c.unicode();
        // yyyy is tested before the run-length check, so it is the only run longer than two that
        // is written here. "yy", "MMM", "ddd", 'h' and AP markers all return nullopt and go to Qt.
        if (p.date && letter == u'y' && run == 4)
            number(p.year, 4);
        else if (run > 2)
            return std::nullopt;
        else if (p.date && letter == u'd')
            number(p.day, run);
        else if (p.date && letter == u'M')
            number(p.month, run);
        else if (!p.date && letter == u'H')
            number(p.hour, run);
        else if (!p.date && letter == u'm')
            number(p.minute, run);
        else if (!p.date && letter == u's')
            number(p.second, run);
        else
            return std::nullopt;
    }
    return QString(reinterpret_cast<const QChar*>(out), n);
}

} // namespace

QString DateTimeFormat::dateFormat() {
    QMutexLocker lock(&mutex());
    return settings().date;
}

QString DateTimeFormat::timeFormat() {
    QMutexLocker lock(&mutex());
    // Stored "HH:mm:ss" with separator '.' reads as "HH.mm.ss".
    return applySeparator(settings().time, settings().separator);
}

QChar DateTimeFormat::timeSeparator() {
    QMutexLocker lock(&mutex());
    return settings().separator;
}

void DateTimeFormat::setTimeSeparator(QChar sep) {
    QMutexLocker lock(&mutex());
    settings().separator = sep;
}

void DateTimeFormat::setDateFormat(const QString& format) {
    QMutexLocker lock(&mutex());
    settings().date = format;
}

// Zone letters are stripped here too, so a caller's format cannot bring a zone back.
void DateTimeFormat::setTimeFormat(const QString& format) {
    QMutexLocker lock(&mutex());
    settings().time = withoutTimeZone(format);
}

// All three settings are replaced under one lock, so no reader sees a date from one locale beside
// a time from another.
void DateTimeFormat::useLocale(const QLocale& locale) {
    QMutexLocker lock(&mutex());
    settings() = fromLocale(locale);
}

// Takes no lock itself; useLocale takes it, so the lock is not held twice.
void DateTimeFormat::reset() {
    useLocale(QLocale::system());
}

QString DateTimeFormat::formatDate(QDate d) {
    const QString format = dateFormat();
    // Four digits are four digits only for these years.
    if (d.isValid() && d.year() >= 1000 && d.year() <= 9999) {
        Parts p;
        p.date = true;
        p.year = d.year();
        p.month = d.month();
        p.day = d.day();
        if (std::optional<QString> text = numericText(format, p))
            return *std::move(text);
    }
    return d.toString(format);
}

// The fast path covers only times within a day. The fraction is dropped by integer division: 45296
// seconds gives hour 12, minute 34 (754 % 60), second 56.
QString DateTimeFormat::formatTime(TimeTicks t) {
    const QString format = timeFormat();
    if (t < TicksPerDay) {
        const TimeTicks seconds = t / TicksPerSecond;
        Parts p;
        p.hour = static_cast<int>(seconds / 3600);
        p.minute = static_cast<int>(seconds / 60 % 60);
        p.second = static_cast<int>(seconds % 60);
        if (std::optional<QString> text = numericText(format, p))
            return *std::move(text);
    }
    // The fraction is cut before Qt formats the time, so this text also shows whole seconds, as
    // the fast path does.
    return timeOf(t - t % TicksPerSecond).toString(format);
}

QString DateTimeFormat::formatDateTime(const Timestamp& ts) {
    if (ts.time == 0)
        return formatDate(ts.date);
    return formatDate(ts.date) + QLatin1Char(' ') + formatTime(ts.time);
}

// Hours are not wrapped at 24, and the fraction is padded to four digits. For example, 45296
// seconds with a remainder of 3000 gives "12:34:56.3000".
QString DateTimeFormat::exactTimeText(TimeTicks t) {
    const TimeTicks seconds = t / TicksPerSecond;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(t % TicksPerSecond, 4, 10, QLatin1Char('0'));
}

QString DateTimeFormat::exactText(const Timestamp& ts) {
    return ts.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           exactTimeText(ts.time);
}

// The first format that yields a valid date wins, so the user's format decides ambiguous text.
// Under MM/dd/yyyy, "03/04/2024" is 4 March, not 3 April.
QDate DateTimeFormat::parseDate(const QString& text) {
    for (const QString& f : {dateFormat(), QStringLiteral("yyyy-MM-dd"),
                             QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd.MM.yyyy")}) {
        const QDate d = QDate::fromString(text, f);
        if (d.isValid())
            return d;
    }
    return {};
}

namespace {

// "HH:mm" is left out when secondsOnly is set, which is used for the text before a fraction. This
// keeps "12:34.5" from reading as 12:34 and half a second.
std::optional<TimeTicks> parseWholeTime(const QString& text, bool secondsOnly) {
    QStringList formats{DateTimeFormat::timeFormat(), QStringLiteral("HH:mm:ss"),
                        QStringLiteral("HH.mm.ss")};
    if (!secondsOnly)
        formats << QStringLiteral("HH:mm");
    for (const QString& f : formats) {
        const QTime t = QTime::fromString(text, f);
        if (t.isValid())
            return ticksOf(t);
    }
    return std::nullopt;
}

} // namespace

std::optional<TimeTicks> DateTimeFormat::parseTime(const QString& text) {
    if (const auto whole = parseWholeTime(text, false))
        return whole;
    // QTime reads no more than milliseconds: the fraction is read here.
    const qsizetype point =
        qMax(text.lastIndexOf(QLatin1Char('.')), text.lastIndexOf(QLatin1Char(',')));
    // qMax takes the later of '.' and ','. Text is refused when no point is found (-1), when the
    // point comes first, when it comes last, or when more than four digits follow it.
    if (point <= 0 || point == text.size() - 1 || text.size() - point - 1 > 4)
        return std::nullopt;
    TimeTicks fraction = 0;
    TimeTicks unit = TicksPerSecond;
    for (qsizetype i = point + 1; i < text.size(); ++i) {
        if (!text[i].isDigit())
            return std::nullopt;
        // Each digit is worth a tenth of the one before, so ".25" adds 2/10 and 5/100 of a second.
        unit /= 10;
        fraction += static_cast<TimeTicks>(text[i].digitValue()) * unit;
    }
    // The part before the point must carry seconds.
    const auto seconds = parseWholeTime(text.left(point), true);
    if (!seconds)
        return std::nullopt;
    return *seconds + fraction;
}

std::optional<Timestamp> DateTimeFormat::parseTimestamp(const QString& text) {
    // The first blank splits date from time. Failing that, a 'T' at index 10, just after a
    // yyyy-MM-dd date, does: "2024-02-29T13:01:02.3" splits at 10. A leading blank (gap 0) gives
    // no date and fails.
    qsizetype gap = text.indexOf(QLatin1Char(' '));
    if (gap < 0 && text.size() > 10 && text[10] == QLatin1Char('T'))
        gap = 10;
    if (gap > 0) {
        const QDate d = parseDate(text.left(gap));
        const auto t = parseTime(text.mid(gap + 1).trimmed());
        if (d.isValid() && t)
            return Timestamp{d, *t};
    }
    return std::nullopt;
}

// Quotes toggle literal text and are themselves kept. Unquoted 't' letters are dropped, and
// simplified() trims and joins the blanks left behind, so "HH:mm:ss t" becomes "HH:mm:ss".
QString DateTimeFormat::withoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.simplified();
}

} // namespace db
