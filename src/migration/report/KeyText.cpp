// SPDX-License-Identifier: Apache-2.0

#include "migration/report/KeyText.h"

#include <QStringList>

namespace migration {

// Pairs keep their list order and values are written as they are, without quoting; an empty key
// gives an empty string.
QString keyText(const QList<QPair<QString, QString>>& key) {
    QStringList parts;
    for (const auto& [column, value] : key)
        parts << column + QLatin1Char('=') + value;
    return parts.join(QStringLiteral(", "));
}

} // namespace migration
