// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/catalogue/TableMetadata.h"

#include <QString>
#include <vector>

namespace db {
class Field;
class Query;
} // namespace db

namespace migration {

// One target column and the source column of the same name.
struct ColumnPair {
    db::Field* target;
    db::Field* source;
    // What a null source value becomes. Leaving a column out stores its
    // default; writing null or the default's literal instead stores the same
    // and keeps the columns of every insert alike, so that one prepared
    // statement serves the whole table.
    enum class OnNull { LeaveOut, WriteNull, WriteConstant } onNull;
    QString constant;
};

// Each target column with the source column of its name in any letter case;
// target columns the source lacks are left out. table: the target's table,
// whose defaults are given.
std::vector<ColumnPair> pairColumns(db::Query& target, db::Query& source, const QString& table,
                                    const db::ColumnDefaults& defaults);

// The columns of one query that the other has no column of the same name
// for, as the first spells them: the source's that no target column takes,
// or the target's that no source column fills.
QStringList unpairedColumns(db::Query& of, db::Query& other);

// Copies the source's non-null values of the current row. current points at
// each pair while its value is set, so that a value its column refuses is
// known by its column.
void copyValues(const std::vector<ColumnPair>& pairs, const ColumnPair*& current);
// What each null source value becomes, for columns nothing else assigned.
void fillNulls(const std::vector<ColumnPair>& pairs, const ColumnPair*& current);

} // namespace migration
