#pragma once

#include <QStringList>

namespace db {
class Connection;
}

namespace migration {

// What a source patient file lacks of what the import reads from it by
// name: "table NOTE", "column CARTELLE.CODICE_CLIENTE". Empty when it has it
// all. notes: the notes' table counts too.
QStringList missingFromPatientSource(db::Connection& source, bool notes);

// What a patient file holds that only the target product makes: "table
// SCLINICA", "generator COD_AN_GEN". A source patient file holds none.
QStringList targetProductMarks(db::Connection& file);

} // namespace migration
