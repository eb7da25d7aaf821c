#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace migration {

// The primary-key columns of a table in key order; empty when it has none.
QStringList primaryKeyColumns(db::Connection& connection, const QString& table);

// Columns (upper case) that the database fills itself when an insert leaves
// them out: a default of the column or its domain, a computed column, an
// identity. Every other column gets null when left out, so writing null there
// explicitly changes nothing.
QSet<QString> columnsFilledByDatabase(db::Connection& connection, const QString& table);

} // namespace migration
