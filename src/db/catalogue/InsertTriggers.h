// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace db {

class Connection;

// What the active BEFORE INSERT triggers of a table may give a row, as far
// as their text tells: the engine checks NOT NULL only after they ran.
struct InsertTriggers {
    // Upper-case names of the columns they name as NEW.<column>.
    QSet<QString> columns;
    // One of them keeps no text: it may fill any column.
    bool unread = false;

    bool mayFill(const QString& column) const {
        return unread || columns.contains(column.toUpper());
    }
};

// By table name as given; a table without such triggers gets nothing.
QHash<QString, InsertTriggers> insertTriggers(Connection& connection, const QStringList& tables);

} // namespace db
