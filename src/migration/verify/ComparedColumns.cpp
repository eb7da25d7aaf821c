#include "migration/verify/ComparedColumns.h"

#include "db/CatalogueNames.h"
#include "db/FbApi.h"
#include "db/Query.h"
#include "migration/verify/ProofText.h"

#include <QHash>
#include <QStringList>

namespace migration {

namespace {

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Each column as the table spells and types it, in table order.
QList<db::ColumnInfo> describe(db::Connection& connection, const QString& table) {
    db::Query q(connection, QStringLiteral("select * from %1 where 1 = 0")
                                .arg(db::catalogueNames(connection)->table(table)));
    q.open();
    QList<db::ColumnInfo> columns;
    for (int i = 0; i < q.fieldCount(); ++i)
        columns.append(q.field(i).info());
    return columns;
}

// The engine's type to read a source column in, when the pair is compared
// as text; none for other pairs (a time has no date to become a
// timestamp with, a date no time).
const char* engineType(int source, int target) {
    if (target == SQL_TIMESTAMP && (source == SQL_TIMESTAMP || source == SQL_TYPE_DATE))
        return "timestamp";
    if (target == SQL_TYPE_TIME && (source == SQL_TYPE_TIME || source == SQL_TIMESTAMP))
        return "time";
    return nullptr;
}

// Wide enough for "2024-02-29 13:01:02.3000".
QString asEngineText(const QString& expression, const QString& name) {
    return QStringLiteral("cast(%1 as varchar(24)) as %2").arg(expression, quoted(name));
}

} // namespace

ComparedColumns::ComparedColumns(db::Connection& source, db::Connection& target,
                                 const QString& table) {
    const QList<db::ColumnInfo> targetColumns = describe(target, table);
    QHash<QString, int> targetTypes;
    for (const db::ColumnInfo& c : targetColumns)
        targetTypes.insert(c.name.toUpper(), c.sqlType);

    QStringList sourceList;
    for (const db::ColumnInfo& c : describe(source, table)) {
        const QString column = QStringLiteral("r.") + quoted(c.name);
        const auto found = targetTypes.constFind(c.name.toUpper());
        const char* as = found == targetTypes.cend() ? nullptr : engineType(c.sqlType, *found);
        if (!as) {
            sourceList << proofColumn(column, quoted(c.name), c);
            continue;
        }
        engineTexts_.insert(c.name.toUpper());
        sourceList << asEngineText(
            c.sqlType == *found ? column
                                : QStringLiteral("cast(%1 as %2)").arg(column, QLatin1String(as)),
            c.name);
    }
    QStringList targetList;
    for (const db::ColumnInfo& c : targetColumns) {
        const QString column = QStringLiteral("r.") + quoted(c.name);
        targetList << (engineTexts_.contains(c.name.toUpper())
                           ? asEngineText(column, c.name)
                           : proofColumn(column, quoted(c.name), c));
    }
    sourceList_ = sourceList.join(QStringLiteral(", "));
    targetList_ = targetList.join(QStringLiteral(", "));
}

} // namespace migration
