// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/RefusedRow.h"

#include <QString>

// Why the target refused a row, on one line: our words for it
// ("COGNOME: 46 caratteri, la colonna ne accetta 30").
QString RefusalCause(const migration::RefusedRow& row);

// The same, then the database's own message as it gave it.
QString RefusalDetail(const migration::RefusedRow& row);
