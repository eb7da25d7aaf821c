// SPDX-License-Identifier: Apache-2.0

#include "migration/run/RunOptions.h"

#include "db/DateTimeFormat.h"

namespace migration {

// Only ':' is replaced, so a second call finds '.' already and changes nothing.
void useNotesTimeSeparator() {
    if (db::DateTimeFormat::timeSeparator() == QLatin1Char(':'))
        db::DateTimeFormat::setTimeSeparator(QLatin1Char('.'));
}

} // namespace migration
