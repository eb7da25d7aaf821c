// SPDX-License-Identifier: Apache-2.0

#include "db/catalogue/TableMetadata.h"

#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"

#include <QRegularExpression>
#include <optional>

namespace db {

namespace {

// Field types as the system tables number them.
bool isTextType(std::int64_t type, std::int64_t subType) {
    // 14 and 37 are the CHAR and VARCHAR codes, as in TableRules; type 261 counts as text only
    // with sub-type 1.
    return type == 14 || type == 37 || (type == 261 && subType == 1);
}
bool isNumberType(std::int64_t type) {
    return type == 7 || type == 8 || type == 16 || type == 10 || type == 27;
}

// The literal of a default clause, when it is one that fits the column type.
std::optional<QString> literalDefault(QString source, bool text, bool number) {
    // Drops a leading "default" keyword. A quoted default of a text column returns its inner text
    // with doubled quotes undone, 'it''s' giving it's; for a number column only an optional minus,
    // digits and an optional fraction pass, so 1e3, +1 and .5 do not. Anything else, including a
    // numeral for a text column, gives nullopt.
    source = source.trimmed();
    if (source.startsWith(QLatin1String("default"), Qt::CaseInsensitive))
        source = source.mid(7).trimmed();
    if (text && source.size() >= 2 && source.startsWith(QLatin1Char('\'')) &&
        source.endsWith(QLatin1Char('\''))) {
        QString inner = source.mid(1, source.size() - 2);
        // Removing each doubled quote leaves a lone quote only when the text closes and reopens,
        // as 'a' || 'b' does.
        if (QString(inner).remove(QStringLiteral("''")).contains(QLatin1Char('\'')))
            return std::nullopt; // an expression that joins texts
        return inner.replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    static const QRegularExpression numeral(QStringLiteral(R"(^-?\d+(\.\d+)?$)"));
    if (number && numeral.match(source).hasMatch())
        return source;
    return std::nullopt;
}

// True for null in any case, with or without the default keyword.
bool isNullDefault(const QString& source) {
    QString s = source.trimmed();
    if (s.startsWith(QLatin1String("default"), Qt::CaseInsensitive))
        s = s.mid(7).trimmed();
    return s.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
}

// The tables as a list of parameters of an IN clause, bound in order.
QString inClause(const QStringList& tables) {
    QStringList marks;
    for (int i = 0; i < tables.size(); ++i)
        marks << QStringLiteral(":t%1").arg(i);
    return marks.join(QStringLiteral(", "));
}

// The tables as the catalogue spells them, each with the name it was asked by.
QHash<QString, QString> storedNames(Connection& connection, const QStringList& tables) {
    // Two given names of one table keep only the later one.
    const std::shared_ptr<const CatalogueNames> names = catalogueNames(connection);
    QHash<QString, QString> asked;
    for (const QString& t : tables)
        asked.insert(names->tableName(t), t);
    return asked;
}

// Binds in the order inClause numbered its marks; both callers pass asked.keys() of the same
// unchanged hash, so the two orders agree.
void bindTables(Query& q, const QStringList& tables) {
    for (int i = 0; i < tables.size(); ++i)
        q.setParam(QStringLiteral("t%1").arg(i), storedNameValue(tables[i]));
}

} // namespace

QHash<QString, QStringList> primaryKeyColumns(Connection& connection, const QStringList& tables) {
    QHash<QString, QStringList> keys;
    if (tables.isEmpty())
        return keys;
    const QHash<QString, QString> asked = storedNames(connection, tables);
    Query q(connection,
            QStringLiteral("select %1, %2 "
                           "from rdb$relation_constraints c "
                           "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                           "where %1 in (%3) "
                           "and c.rdb$constraint_type = 'PRIMARY KEY' "
                           "order by c.rdb$relation_name, s.rdb$field_position")
                .arg(storedNameSql(QStringLiteral("c.rdb$relation_name")),
                     storedNameSql(QStringLiteral("s.rdb$field_name")), inClause(asked.keys())));
    bindTables(q, asked.keys());
    // Ordered by segment position, each table's list comes in key order, under the name the table
    // was asked by.
    for (q.open(); !q.eof(); q.next())
        keys[asked.value(storedName(q.field(0)))] << storedName(q.field(1));
    return keys;
}

QStringList primaryKeyColumns(Connection& connection, const QString& table) {
    // A table with no key, or one the catalogue lacks, gives an empty list.
    return primaryKeyColumns(connection, QStringList{table}).value(table);
}

QHash<QString, ColumnDefaults> columnDefaults(Connection& connection, const QStringList& tables) {
    QHash<QString, ColumnDefaults> all;
    if (tables.isEmpty())
        return all;
    const QHash<QString, QString> asked = storedNames(connection, tables);
    Query q(connection,
            QStringLiteral("select %1, rf.rdb$default_source, "
                           "f.rdb$default_source, "
                           "iif(f.rdb$computed_blr is null and rf.rdb$identity_type is null,"
                           " 0, 1), f.rdb$field_type, f.rdb$field_sub_type, %2, "
                           "coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0) "
                           "from rdb$relation_fields rf "
                           "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                           "where %2 in (%3) "
                           "order by rf.rdb$relation_name, rf.rdb$field_position")
                .arg(storedNameSql(QStringLiteral("rf.rdb$field_name")),
                     storedNameSql(QStringLiteral("rf.rdb$relation_name")),
                     inClause(asked.keys())));
    bindTables(q, asked.keys());
    // Rows come per table in column order, so required keeps the table's order.
    for (q.open(); !q.eof(); q.next()) {
        ColumnDefaults& defaults = all[asked.value(storedName(q.field(6)))];
        const QString spelled = storedName(q.field(0));
        const QString column = spelled.toUpper();
        // The column's own default wins over its domain's.
        const QString source = q.field(1).isNull() ? q.field(2).asText() : q.field(1).asText();
        // Computed columns and identities both report 1 here.
        const bool computed = q.field(3).asInt() != 0;
        // A column with no default, or a null one, is filled by nothing: NOT NULL puts it in
        // required under its stored spelling, otherwise it is left out entirely.
        if (!computed && (source.trimmed().isEmpty() || isNullDefault(source))) {
            if (q.field(7).asInt() != 0)
                defaults.required << spelled;
            continue;
        }
        defaults.filled.insert(column);
        // Computed columns and identities get no constant.
        if (computed)
            continue;
        const std::int64_t type = q.field(4).asInt();
        // Only a literal matching the column's kind becomes a constant, keyed by the upper-cased
        // name as in filled.
        if (const auto literal =
                literalDefault(source, isTextType(type, q.field(5).asInt()), isNumberType(type)))
            defaults.constants.insert(column, *literal);
    }
    return all;
}

ColumnDefaults columnDefaults(Connection& connection, const QString& table) {
    return columnDefaults(connection, QStringList{table}).value(table);
}

} // namespace db
