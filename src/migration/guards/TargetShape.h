#pragma once

#include <QStringList>

namespace db {
class Connection;
}

namespace migration {

// What a target patient file lacks of what the import writes, corrects and
// realigns: "table SCLINICA", "column CARTELLE.MOD_SCONTO", "generator
// IMG_ID_GEN". Empty when it has it all. notes: the diary column counts too.
QStringList missingFromPatientTarget(db::Connection& target, bool notes);

} // namespace migration
