// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {

class Connection;

// What a table asks of each row it stores, as its catalogue says: what a
// refused row is measured against to tell why it was refused.
struct TableRules {
    struct Column {
        int characters = 0; // of a CHAR or VARCHAR column; 0 for any other
        bool notNull = false;
        bool hasDefault = false; // of the column or its domain
        QString domain;          // a domain with a CHECK of its own, and
        QString domainCheck;     // that check: "check (value in ('0', '1'))"
    };
    // A primary key, a unique constraint or a unique index.
    struct Key {
        QString name; // the constraint's, else the index's
        bool primary = false;
        QStringList columns;
    };
    struct Check {
        QString name;
        QString condition; // "check (prezzo >= 0)"
    };
    QHash<QString, Column> columns; // by upper-case name
    QList<Key> uniqueKeys;          // those the engine enforces
    QList<Check> checks;
};

// Nothing for a table that does not exist.
TableRules tableRules(Connection& connection, const QString& table);

} // namespace db
