#include "db/DateTimeFormat.h"

#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace db {

namespace {

struct Settings {
    QString date;
    QString time; // with ':' as separator
    QChar separator = QLatin1Char(':');
};

// The character between hours and minutes of a time format.
QChar separatorOf(const QString& format) {
    const qsizetype hour = format.indexOf(QRegularExpression(QStringLiteral("[Hh]")));
    if (hour < 0)
        return QLatin1Char(':');
    qsizetype i = hour;
    while (i < format.size() && (format[i] == QLatin1Char('H') || format[i] == QLatin1Char('h')))
        ++i;
    return i < format.size() && !format[i].isLetter() ? format[i] : QLatin1Char(':');
}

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
        if (s.time.isEmpty())
            s.time = QStringLiteral("HH:mm:ss");
        // Kept with ':' so that the separator can be changed on its own.
        s.separator = separatorOf(s.time);
        if (s.separator != QLatin1Char(':'))
            s.time.replace(s.separator, QLatin1Char(':'));
    }
    return s;
}

QMutex& mutex() {
    static QMutex m;
    return m;
}

Settings& settings() {
    static Settings s = fromLocale(QLocale::system());
    return s;
}

QString applySeparator(QString format, QChar sep) {
    if (sep != QLatin1Char(':'))
        format.replace(QLatin1Char(':'), sep);
    return format;
}

} // namespace

QString DateTimeFormat::dateFormat() {
    QMutexLocker lock(&mutex());
    return settings().date;
}

QString DateTimeFormat::timeFormat() {
    QMutexLocker lock(&mutex());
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

void DateTimeFormat::setTimeFormat(const QString& format) {
    QMutexLocker lock(&mutex());
    settings().time = withoutTimeZone(format);
}

void DateTimeFormat::useLocale(const QLocale& locale) {
    QMutexLocker lock(&mutex());
    settings() = fromLocale(locale);
}

void DateTimeFormat::reset() {
    useLocale(QLocale::system());
}

QString DateTimeFormat::formatDate(QDate d) {
    return d.toString(dateFormat());
}

QString DateTimeFormat::formatTime(QTime t) {
    return t.toString(timeFormat());
}

QString DateTimeFormat::formatDateTime(const QDateTime& dt) {
    if (dt.time() == QTime(0, 0))
        return formatDate(dt.date());
    return formatDate(dt.date()) + QLatin1Char(' ') + formatTime(dt.time());
}

QDate DateTimeFormat::parseDate(const QString& text) {
    for (const QString& f : {dateFormat(), QStringLiteral("yyyy-MM-dd"),
                             QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd.MM.yyyy")}) {
        const QDate d = QDate::fromString(text, f);
        if (d.isValid())
            return d;
    }
    return {};
}

QTime DateTimeFormat::parseTime(const QString& text) {
    for (const QString& f :
         {timeFormat(), QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm:ss.zzz"),
          QStringLiteral("HH:mm"), QStringLiteral("HH.mm.ss")}) {
        const QTime t = QTime::fromString(text, f);
        if (t.isValid())
            return t;
    }
    return {};
}

QDateTime DateTimeFormat::parseDateTime(const QString& text) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank > 0) {
        const QDate d = parseDate(text.left(blank));
        const QTime t = parseTime(text.mid(blank + 1).trimmed());
        if (d.isValid() && t.isValid())
            return QDateTime(d, t, Qt::UTC);
    }
    QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (iso.isValid())
        return QDateTime(iso.date(), iso.time(), Qt::UTC);
    return {};
}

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
