/*
 * Reads the time separator from a locale's long time format; TimeSeparator caches it in a
 * function-local optional, filled from the system locale on first use unless SetTimeSeparator
 * filled it first.
 */
#include "gui/TimeSeparator.h"

#include <QLocale>
#include <optional>

namespace {
std::optional<QChar>& Current() {
    static std::optional<QChar> separator;
    return separator;
}
} // namespace

QChar TimeSeparatorOf(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    qsizetype i = format.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
    if (i < 0)
        return QLatin1Char(':');
    // Skips the whole hour field, so "HH.mm.ss" gives '.', while a letter, digit or quote after it
    // gives ':'.
    while (i < format.size() && format.at(i).toLower() == QLatin1Char('h'))
        ++i;
    if (i < format.size() && !format.at(i).isLetterOrNumber() && format.at(i) != QLatin1Char('\''))
        return format.at(i);
    return QLatin1Char(':');
}

QChar TimeSeparator() {
    if (!Current())
        Current() = TimeSeparatorOf(QLocale::system());
    return *Current();
}

void SetTimeSeparator(QChar separator) {
    Current() = separator;
}
