#include "migration/report/RefusedRow.h"

namespace migration {

QString RefusedRow::keyText() const {
    QStringList parts;
    for (const auto& [column, value] : key)
        parts << column + QLatin1Char('=') + value;
    return parts.join(QStringLiteral(", "));
}

} // namespace migration
