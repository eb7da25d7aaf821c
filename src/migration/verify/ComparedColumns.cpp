// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/ComparedColumns.h"

#include "db/ColumnType.h"
#include "db/Identifier.h"
#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"
#include "migration/verify/ProofText.h"

#include <QHash>
#include <QStringList>

namespace migration {

namespace {

// Each column as the table spells and types it, in table order.
QList<db::ColumnInfo> describe(db::Connection& connection, const QString& table) {
    db::Query q(connection, QStringLiteral("select * from %1 where 1 = 0")
                                .arg(db::catalogueNames(connection)->table(table)));
    // Described only: run, "1 = 0" still reads the whole table.
    q.openForAppend();
    QList<db::ColumnInfo> columns;
    for (int i = 0; i < q.fieldCount(); ++i)
        columns.append(q.field(i).info());
    return columns;
}

// The engine's type to read a source column in, when the pair is compared
// as text; none for other pairs (a time has no date to become a
// timestamp with, a date no time).
const char* engineType(db::ColumnType source, db::ColumnType target) {
    if (target == db::ColumnType::Timestamp &&
        (source == db::ColumnType::Timestamp || source == db::ColumnType::Date))
        return "timestamp";
    if (target == db::ColumnType::Time &&
        (source == db::ColumnType::Time || source == db::ColumnType::Timestamp))
        return "time";
    return nullptr;
}

// Wide enough for "2024-02-29 13:01:02.3000".
QString asEngineText(const QString& expression, const QString& name) {
    return QStringLiteral("cast(%1 as varchar(24)) as %2")
        .arg(expression, db::quotedIdentifier(name));
}

} // namespace

ComparedColumns::ComparedColumns(db::Connection& source, db::Connection& target,
                                 const QString& table) {
    const QList<db::ColumnInfo> targetColumns = describe(target, table);
    QHash<QString, db::ColumnType> targetTypes;
    for (const db::ColumnInfo& c : targetColumns)
        targetTypes.insert(c.name.toUpper(), c.type);

    QStringList sourceList;
    for (const db::ColumnInfo& c : describe(source, table)) {
        const QString column = QStringLiteral("r.") + db::quotedIdentifier(c.name);
        const auto found = targetTypes.constFind(c.name.toUpper());
        const char* as = found == targetTypes.cend() ? nullptr : engineType(c.type, *found);
        if (!as) {
            sourceList << proofColumn(column, db::quotedIdentifier(c.name), c);
            continue;
        }
        engineTexts_.insert(c.name.toUpper());
        sourceList << asEngineText(
            c.type == *found ? column
                             : QStringLiteral("cast(%1 as %2)").arg(column, QLatin1String(as)),
            c.name);
    }
    QStringList targetList;
    for (const db::ColumnInfo& c : targetColumns) {
        const QString column = QStringLiteral("r.") + db::quotedIdentifier(c.name);
        targetList << (engineTexts_.contains(c.name.toUpper())
                           ? asEngineText(column, c.name)
                           : proofColumn(column, db::quotedIdentifier(c.name), c));
    }
    sourceList_ = sourceList.join(QStringLiteral(", "));
    targetList_ = targetList.join(QStringLiteral(", "));
}

} // namespace migration
