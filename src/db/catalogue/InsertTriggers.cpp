// SPDX-License-Identifier: Apache-2.0

#include "db/catalogue/InsertTriggers.h"

#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"

#include <QRegularExpression>

namespace db {

namespace {

// rdb$trigger_type packs the phase in its lowest bit (odd: before) and up
// to three actions in two bits each (1: insert).
bool firesBeforeInsert(std::int64_t type) {
    // An even type is an after trigger.
    if ((type & 1) == 0)
        return false;
    // Adding 1 lines each action slot up at bits 2*slot-1 and 2*slot. Type 1 gives 2, whose first
    // slot holds 1, so it fires before insert; type 3 gives 4, whose slots hold 2, 0 and 0, so it
    // does not.
    for (int slot = 1; slot <= 3; ++slot)
        if (((type + 1) >> (slot * 2 - 1) & 3) == 1)
            return true;
    return false;
}

// Whatever the trigger does with them: one that only reads a column is
// taken as filling it, so that no column is called unfilled wrongly.
QSet<QString> namedNewColumns(const QString& source) {
    // Matches NEW in any case, a dot, then either a quoted name, where "" stands for one quote, or
    // a bare name of word characters and $.
    static const QRegularExpression named(
        QStringLiteral(R"re(\bnew\s*\.\s*(?:"((?:[^"]|"")+)"|([\w$]+)))re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QSet<QString> columns;
    for (auto it = named.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Quoted names are upper-cased too, as mayFill looks them up: new."A""b" records A"B.
        columns.insert(
            m.capturedLength(1)
                ? m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\"")).toUpper()
                : m.captured(2).toUpper());
    }
    return columns;
}

} // namespace

QHash<QString, InsertTriggers> insertTriggers(Connection& connection, const QStringList& tables) {
    QHash<QString, InsertTriggers> all;
    // An empty list skips the query, whose IN list would have no entries.
    if (tables.isEmpty())
        return all;
    const std::shared_ptr<const CatalogueNames> names = catalogueNames(connection);
    QHash<QString, QString> asked;
    // Given names that reach the same stored table collapse into one entry, and the later one is
    // kept.
    for (const QString& t : tables)
        asked.insert(names->tableName(t), t);
    const QStringList stored = asked.keys();
    QStringList marks;
    for (int i = 0; i < stored.size(); ++i)
        marks << QStringLiteral(":t%1").arg(i);
    Query q(connection, QStringLiteral("select trim(trailing from rdb$relation_name), "
                                       "rdb$trigger_type, rdb$trigger_source from rdb$triggers "
                                       "where rdb$relation_name in (%1) "
                                       "and coalesce(rdb$trigger_inactive, 0) = 0 "
                                       "and coalesce(rdb$system_flag, 0) = 0")
                            .arg(marks.join(QStringLiteral(", "))));
    for (int i = 0; i < stored.size(); ++i)
        q.setParam(QStringLiteral("t%1").arg(i), Value::fromText(stored[i]));
    for (q.open(); !q.eof(); q.next()) {
        if (!firesBeforeInsert(q.field(1).asInt()))
            continue;
        // Results go under the name the table was asked by; several triggers of one table add up
        // their columns.
        InsertTriggers& t = all[asked.value(q.field(0).asText())];
        if (q.field(2).isNull())
            t.unread = true;
        else
            t.columns.unite(namedNewColumns(q.field(2).asText()));
    }
    return all;
}

} // namespace db
