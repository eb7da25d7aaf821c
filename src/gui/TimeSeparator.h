#pragma once

#include <QChar>

class QLocale;

// The character put between hours, minutes and seconds when this run turns a
// time into text. Starts as the system locale's; the window may change it for
// the rest of the run. Main thread only.
QChar TimeSeparator();
void SetTimeSeparator(QChar separator);

// The separator a locale's time format uses (':' when it shows none).
QChar TimeSeparatorOf(const QLocale& locale);
