// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/guards/ShapeFact.h"

namespace db {
class Connection;
}

namespace migration {

// What a source patient file lacks of what the import reads from it by
// name: tables and columns. Empty when it has it all. notes: the notes'
// table counts too.
ShapeFacts missingFromPatientSource(db::Connection& source, bool notes);

// What a patient file holds that only the target product makes: tables
// and generators. A source patient file holds none.
ShapeFacts targetProductMarks(db::Connection& file);

} // namespace migration
