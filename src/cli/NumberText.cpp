#include "cli/NumberText.h"

#include <QLocale>

QString groupedNumber(qint64 n) {
    static const QLocale c = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::DefaultNumberOptions);
        return l;
    }();
    return c.toString(n);
}
