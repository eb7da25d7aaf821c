// SPDX-License-Identifier: Apache-2.0

#include "migration/guards/ShapeFact.h"

#include <QCoreApplication>
#include <QStringList>

namespace migration {

// Joins one phrase per fact with ", ", in the facts' order, so no facts give an empty string. A
// table the file lacks and a table only the target product makes are worded alike, and so are the
// two generator kinds.
QString shapeFactsText(const ShapeFacts& facts) {
    QStringList each;
    for (const ShapeFact& f : facts)
        switch (f.kind) {
        case ShapeFact::Kind::MissingTable:
        case ShapeFact::Kind::TargetTable:
            each << QCoreApplication::translate("GuardError", "table %1").arg(f.name);
            break;
        case ShapeFact::Kind::MissingColumn:
            // The table comes before the column: {MissingColumn, "CONTAB", "PAGATO"} reads "column
            // CONTAB.PAGATO".
            each << QCoreApplication::translate("GuardError", "column %1.%2").arg(f.name, f.column);
            break;
        case ShapeFact::Kind::MissingGenerator:
        case ShapeFact::Kind::TargetGenerator:
            each << QCoreApplication::translate("GuardError", "generator %1").arg(f.name);
            break;
        case ShapeFact::Kind::TargetDomain:
            each << QCoreApplication::translate("GuardError", "domain %1").arg(f.name);
            break;
        }
    return each.join(QStringLiteral(", "));
}

} // namespace migration
