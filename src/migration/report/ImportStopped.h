// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/DbError.h"

namespace migration {

// Raised between two rows when the operator asked the run to stop. The run's
// transaction is rolled back, as after any other error: nothing is written.
class ImportStopped : public db::DbError {
public:
    ImportStopped() : db::DbError(QStringLiteral("Importazione interrotta.")) {}
};

} // namespace migration
