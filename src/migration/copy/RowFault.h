// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

namespace db {
class DbError;
}

namespace migration {

// Whether the database refused a row for the row's own content (a key or
// unique violation, NOT NULL, CHECK or domain, a value too long or out of
// range, a value that does not convert): the copy drops that row and goes
// on. Anything else (a lost link, a full disk, a lock conflict, a character
// set the server lacks, a missing table or column) is the run's fault and
// stops it.
bool isRowFault(const db::DbError& error);

// A failed store that is the run's fault, worded as such: "Cannot write into
// T" where the store said "Cannot store the row in T", server's text and
// codes kept.
db::DbError asRunFault(const db::DbError& error, const QString& table);

} // namespace migration
