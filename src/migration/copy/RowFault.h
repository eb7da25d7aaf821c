#pragma once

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

} // namespace migration
