// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/KeyOrderedMerge.h"

#include "db/DbError.h"
#include "db/catalogue/CatalogueNames.h"
#include "migration/verify/ValueMatch.h"
#include <QCoreApplication>

namespace migration {

namespace {

// The fields stay bound to their query, so each read gives the current row's value.
std::vector<db::Field*> keyFields(db::Query& query, const QStringList& columns) {
    std::vector<db::Field*> fields;
    for (const QString& c : columns)
        fields.push_back(&query.fieldByName(c));
    return fields;
}

// Keys compare column by column, and the first unequal column decides the sign.
int compareKeys(const std::vector<db::Field*>& a, const std::vector<db::Field*>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (const int c = compareKeyValues(a[i]->asValue(), b[i]->asValue()))
            return c;
    return 0;
}

// The current key is compared with the copy kept from the row before.
int compareToLast(const std::vector<db::Field*>& key, const QList<db::Value>& last) {
    for (std::size_t i = 0; i < key.size(); ++i)
        if (const int c = compareKeyValues(key[i]->asValue(), last[static_cast<qsizetype>(i)]))
            return c;
    return 0;
}

} // namespace

// The clause starts with a blank so it can be appended directly. Keys A and B give " order by A,
// B", each spelled by names.column.
QString orderByClause(const db::CatalogueNames& names, const QString& table,
                      const QStringList& keyColumns) {
    QStringList quoted;
    for (const QString& c : keyColumns)
        quoted << names.column(table, c);
    return QStringLiteral(" order by ") + quoted.join(QStringLiteral(", "));
}

// Without sortKeysOnly this is a plain select over alias r. With it, an inner select sorts only
// db_keys, and the join reads each row by its key, with where and orderBy applied to the inner
// select.
QString orderedRowsSql(const db::CatalogueNames& names, const QString& tableName,
                       const QString& columns, const QString& filter, const QString& orderBy,
                       bool sortKeysOnly) {
    const QString table = names.table(tableName);
    const QString where =
        filter.isEmpty() ? QString() : QStringLiteral(" where ") + names.sql(filter);
    if (!sortKeysOnly)
        return QStringLiteral("select %1 from %2 r%3%4").arg(columns, table, where, orderBy);
    return QStringLiteral("select %1 from (select rdb$db_key as k from %2%3%4) s join %2 r on "
                          "r.rdb$db_key = s.k")
        .arg(columns, table, where, orderBy);
}

KeyOrderedMerge::KeyOrderedMerge(db::Query& source, db::Query& target,
                                 const QStringList& keyColumns)
    : source_(source), target_(target) {
    // The key fields are taken only after both queries are open.
    source_.open();
    target_.open();
    sourceKey_ = keyFields(source_, keyColumns);
    targetKey_ = keyFields(target_, keyColumns);
}

void KeyOrderedMerge::advance(db::Query& query, const std::vector<db::Field*>& key,
                              QList<db::Value>& last) {
    // The key is copied before next() so the new row can be checked against it. Equal keys pass;
    // only a lower key throws.
    last.clear();
    for (db::Field* f : key)
        last.append(f->asValue());
    query.next();
    if (!query.eof() && compareToLast(key, last) < 0)
        throw db::DbError(QCoreApplication::translate("KeyOrderedMerge",
                                                      "The rows of %1 do not come in key order")
                              .arg(query.tableName().isEmpty() ? query.sql() : query.tableName()));
}

int KeyOrderedMerge::compareCurrent() const {
    return compareKeys(sourceKey_, targetKey_);
}

// Moving forward is deferred to the following call, so the rows of the step just returned stay
// current for the caller. Source keys 1,3 and target keys 2,3 give SourceOnly, TargetOnly, Both,
// then Done.
KeyOrderedMerge::Step KeyOrderedMerge::next() {
    if (advanceSource_)
        advance(source_, sourceKey_, lastSource_);
    if (advanceTarget_)
        advance(target_, targetKey_, lastTarget_);
    advanceSource_ = advanceTarget_ = false;
    if (source_.eof() && target_.eof())
        return Step::Done;
    // A side at eof counts as the higher key, so the other side's remaining rows come alone.
    const int c = source_.eof() ? 1 : (target_.eof() ? -1 : compareCurrent());
    if (c == 0) {
        advanceSource_ = advanceTarget_ = true;
        return Step::Both;
    }
    if (c < 0) {
        advanceSource_ = true;
        return Step::SourceOnly;
    }
    advanceTarget_ = true;
    return Step::TargetOnly;
}

} // namespace migration
