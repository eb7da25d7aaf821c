// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class CatalogueNames;
class Connection;
} // namespace db

namespace migration {

// A target column that would refuse every row an import stores into its
// table.
struct UnfilledColumn {
    QString table;  // as reports name it
    QString column; // as the target's catalogue spells it
};

// Of required (db::ColumnDefaults::required), the columns that sourceTable
// has no column of the same name for, in any letter case as the copier pairs
// them, and that the import does not set itself (setByImport, upper-case).
QStringList columnsWithoutSource(const QStringList& required, const db::CatalogueNames& source,
                                 const QString& sourceTable, const QStringList& setByImport);

// Those of the patient tables that no BEFORE INSERT trigger of the target
// fills either. A table either side lacks is left to the guards and the run
// that name it.
QList<UnfilledColumn> patientUnfilledColumns(db::Connection& source, db::Connection& target);

} // namespace migration
