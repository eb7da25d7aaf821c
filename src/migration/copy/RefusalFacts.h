// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Value.h"
#include "migration/report/RefusedRow.h"

#include <vector>

namespace db {
class DbError;
class Field;
class Query;
struct TableRules;
} // namespace db

namespace migration {

// The row a copy handed to the target: each target column's value, and
// whether it was given one (a column left out gets its default).
struct HandedRow {
    std::vector<db::Value> values;
    std::vector<char> assigned;
    // The row being appended on target.
    void take(db::Query& target);
    // A row of target handed over: values of the fields it set, in order.
    void takeHanded(const db::Query& target, const std::vector<int>& fields,
                    const std::vector<db::Value>& handed);
};

// Why the target refused the row, from the engine's codes measured against
// the row and the table's rules: which column a text is too long for, which
// required column has no value, which key or CHECK it breaks.
Refusal refusalOf(const db::DbError& error, db::Query& target, const HandedRow& row,
                  const db::TableRules& rules);

// A value that our own conversion for its column refused (a text that is no
// number, a character the column's character set lacks).
Refusal conversionRefusal(const db::Field& column, const db::Value& value);

// The database's own message, without what the data layer was doing.
QString serverText(const db::DbError& error);

// The refused row's report.
RefusedRow refusedRow(const QString& table, QList<QPair<QString, QString>> key,
                      const db::DbError& error, Refusal refusal);

} // namespace migration
