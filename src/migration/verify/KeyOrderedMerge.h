// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Query.h"

#include <QStringList>
#include <vector>

namespace db {
class CatalogueNames;
}

namespace migration {

// Walks two queries that return their rows in the order of the same key
// columns, side by side: each step pairs the rows of equal key, or gives the
// row of the lower key alone. One row of each side in memory.
class KeyOrderedMerge {
public:
    enum class Step { Both, SourceOnly, TargetOnly, Done };

    // Opens both queries. keyColumns name columns that both return.
    KeyOrderedMerge(db::Query& source, db::Query& target, const QStringList& keyColumns);

    // The next step; the rows it names are the queries' current rows until
    // the following call. Raises db::DbError when a side's keys go back,
    // as a merge on them would pair the wrong rows.
    Step next();

private:
    void advance(db::Query& query, const std::vector<db::Field*>& key, QList<db::Value>& last);
    int compareCurrent() const;

    db::Query& source_;
    db::Query& target_;
    std::vector<db::Field*> sourceKey_;
    std::vector<db::Field*> targetKey_;
    QList<db::Value> lastSource_;
    QList<db::Value> lastTarget_;
    bool advanceSource_ = false;
    bool advanceTarget_ = false;
};

// "order by" for the key columns, quoted as the database spells them.
QString orderByClause(const db::CatalogueNames& names, const QString& table,
                      const QStringList& keyColumns);

// The columns (a select list over the table aliased "r") of the table's rows
// (those of filter, a where clause naming columns as {TABLE.COLUMN}, when
// given) in the order of orderBy, the table named as names spells it. With
// sortKeysOnly the engine sorts only the order's values and each row's
// db_key, then reads each row by it: a sort that no index spares then holds
// no long texts, and takes little memory.
QString orderedRowsSql(const db::CatalogueNames& names, const QString& table,
                       const QString& columns, const QString& filter, const QString& orderBy,
                       bool sortKeysOnly);

} // namespace migration
