// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Identifier.h"
#include "db/Value.h"

#include <QHash>
#include <QString>
#include <memory>

namespace db {

class Connection;
class Field;

// The user tables' and columns' names as the catalogue spells them. A name
// created quoted in lower or mixed case ("immagini") is matched by any
// spelling, as unquoted names are, and statements name it quoted as stored.
class CatalogueNames {
public:
    explicit CatalogueNames(Connection& connection);

    // The name as stored; a name the catalogue lacks comes back upper-cased,
    // as the engine reads it unquoted, so that its error names it.
    QString tableName(const QString& table) const;
    QString columnName(const QString& table, const QString& column) const;
    QString table(const QString& table) const;
    QString column(const QString& table, const QString& column) const;
    bool hasTable(const QString& table) const;
    bool hasColumn(const QString& table, const QString& column) const;

    // The text with each {table} and {table.column} replaced by the quoted
    // name as stored.
    QString sql(const QString& text) const;

private:
    struct Table {
        QString name;
        QHash<QString, QString> columns; // by upper-cased name
    };
    const Table* find(const QString& table) const;

    QHash<QString, Table> tables_; // by upper-cased name
};

// Read once per held transaction, where the catalogue cannot change, and
// afresh otherwise.
std::shared_ptr<const CatalogueNames> catalogueNames(Connection& connection);

// A name column of the system tables as the catalogue's own UTF-8 bytes,
// without the blanks that pad it: the engine would otherwise hand it over in
// the connection's character set, and one name that set lacks would spoil
// the whole read.
QString storedNameSql(const QString& column);
// The name such a column holds.
QString storedName(const Field& field);
// A name to compare with such a column, as a parameter.
Value storedNameValue(const QString& name);

} // namespace db
