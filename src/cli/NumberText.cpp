// SPDX-License-Identifier: Apache-2.0

#include "cli/NumberText.h"

#include <QCoreApplication>
#include <QLocale>

QString groupedNumber(qint64 n) {
    // Grouped as the language qvimp speaks writes numbers: the translation
    // names its locale, so that "1,234" never reads as a decimal in Italian.
    QLocale locale(QCoreApplication::translate("NumberText", "en_US",
                                               "the locale whose digit grouping numbers follow"));
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(n);
}
