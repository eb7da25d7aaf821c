/*
 * Reads the engine's system tables to describe one table: its primary-key columns in key order,
 * and the columns whose value the database supplies itself through a column or domain default, a
 * computation or an identity. Each function binds the table name to one parameterized query and
 * collects trimmed names, so callers can compare them with field names.
 */
#include "migration/TableMetadata.h"

#include "db/Query.h"

namespace migration {

// Returns an empty list when the table has no primary key or its name does not match
// rdb$relation_name exactly.
QStringList primaryKeyColumns(db::Connection& connection, const QString& table) {
    db::Query q(connection,
                QStringLiteral("select s.rdb$field_name from rdb$relation_constraints c "
                               "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                               "where c.rdb$relation_name = :t "
                               "and c.rdb$constraint_type = 'PRIMARY KEY' "
                               "order by s.rdb$field_position"));
    q.setParam(QStringLiteral("t"), db::Value::fromText(table));
    q.open();
    QStringList key;
    for (; !q.eof(); q.next())
        key << q.field(0).asText().trimmed();
    return key;
}

// Names are upper-cased. A column with both a column default and a domain default appears once,
// since the set absorbs the repeated row.
QSet<QString> columnsFilledByDatabase(db::Connection& connection, const QString& table) {
    db::Query q(connection,
                QStringLiteral("select rf.rdb$field_name from rdb$relation_fields rf "
                               "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                               "where rf.rdb$relation_name = :t "
                               "and (rf.rdb$default_source is not null "
                               "or f.rdb$default_source is not null "
                               "or f.rdb$computed_blr is not null "
                               "or rf.rdb$identity_type is not null)"));
    q.setParam(QStringLiteral("t"), db::Value::fromText(table));
    q.open();
    QSet<QString> columns;
    for (; !q.eof(); q.next())
        columns.insert(q.field(0).asText().trimmed().toUpper());
    return columns;
}

} // namespace migration
