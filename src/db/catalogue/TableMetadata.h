// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace db {

class Connection;

// The primary-key columns of a table in key order; empty when it has none.
QStringList primaryKeyColumns(Connection& connection, const QString& table);

// What the database puts into columns that an insert leaves out. Any column
// not named here gets null, so writing null there explicitly stores the same.
struct ColumnDefaults {
    // Upper-case names of columns the database fills itself: a default of the
    // column or its domain, a computed column, an identity.
    QSet<QString> filled;
    // Of those, the ones whose default is a plain literal, with the literal's
    // text: writing that text stores what leaving the column out stores.
    QHash<QString, QString> constants;
    // NOT NULL columns the database does not fill, as the catalogue spells
    // them, in the table's order: an insert that leaves one out is refused
    // unless a trigger gives it a value first.
    QStringList required;
};

ColumnDefaults columnDefaults(Connection& connection, const QString& table);

// The same for several tables in one query each, by table name as given;
// a table that does not exist gets nothing.
QHash<QString, QStringList> primaryKeyColumns(Connection& connection, const QStringList& tables);
QHash<QString, ColumnDefaults> columnDefaults(Connection& connection, const QStringList& tables);

} // namespace db
