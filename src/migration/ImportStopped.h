#pragma once

#include "db/DbError.h"

namespace migration {

// Raised between two rows when the operator asked the run to stop. What was
// stored before stays stored, as after any other error.
class ImportStopped : public db::DbError {
public:
    ImportStopped() : db::DbError(QStringLiteral("Importazione interrotta.")) {}
};

} // namespace migration
