// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace db {
class Connection;
}

namespace migration {

// One patient table's columns that only one side has, read from the two
// catalogues before anything moves.
struct TableColumnsNotCarried {
    QString table;
    // Source columns the target lacks, each with the source rows the import
    // reads that hold a value there: data that will not arrive.
    QList<QPair<QString, std::int64_t>> sourceOnly;
    // Target columns the source lacks: they get the target's default, or null.
    QStringList targetOnly;
};

// Per table, source columns whose values are already counted over the rows
// the import reads.
using CountedValues = QHash<QString, QList<QPair<QString, std::int64_t>>>;

// For each of the five patient tables, what will not be carried; tables
// where both sides have the same columns are left out. Names are matched
// without regard to case. A table whose source-only columns counted holds
// all is not read again.
QList<TableColumnsNotCarried> patientColumnsNotCarried(db::Connection& source,
                                                       db::Connection& target,
                                                       const CountedValues& counted = {});

} // namespace migration
