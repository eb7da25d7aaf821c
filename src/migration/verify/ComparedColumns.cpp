#include "migration/verify/ComparedColumns.h"

#include "db/CatalogueNames.h"
#include "db/FbApi.h"
#include "db/Query.h"

#include <QHash>
#include <QStringList>

namespace migration {

namespace {

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Each column's name as the table spells it and its type, in table order.
QList<QPair<QString, int>> describe(db::Connection& connection, const QString& table) {
    db::Query q(connection, QStringLiteral("select * from %1 where 1 = 0")
                                .arg(db::catalogueNames(connection)->table(table)));
    q.open();
    QList<QPair<QString, int>> columns;
    for (int i = 0; i < q.fieldCount(); ++i)
        columns.append({q.field(i).name(), q.field(i).info().sqlType});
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
    const QList<QPair<QString, int>> targetColumns = describe(target, table);
    QHash<QString, int> targetTypes;
    for (const auto& [name, type] : targetColumns)
        targetTypes.insert(name.toUpper(), type);

    QStringList sourceList;
    for (const auto& [name, type] : describe(source, table)) {
        const QString column = QStringLiteral("r.") + quoted(name);
        const auto found = targetTypes.constFind(name.toUpper());
        const char* as = found == targetTypes.cend() ? nullptr : engineType(type, *found);
        if (!as) {
            sourceList << column;
            continue;
        }
        engineTexts_.insert(name.toUpper());
        sourceList << asEngineText(
            type == *found ? column
                           : QStringLiteral("cast(%1 as %2)").arg(column, QLatin1String(as)),
            name);
    }
    QStringList targetList;
    for (const auto& [name, type] : targetColumns) {
        const QString column = QStringLiteral("r.") + quoted(name);
        targetList << (engineTexts_.contains(name.toUpper()) ? asEngineText(column, name) : column);
    }
    sourceList_ = sourceList.join(QStringLiteral(", "));
    targetList_ = targetList.join(QStringLiteral(", "));
}

} // namespace migration
