// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ComparisonResult.h"
#include "migration/report/ImportProgress.h"
#include "migration/report/ImportSummary.h"
#include "migration/report/StopSignal.h"

namespace db {
class Connection;
}

namespace migration {

struct ComparisonOptions {
    // Whether the import turned the notes into diaries.
    bool notes = true;
    // The import's refused rows, when known: their absence is explained.
    QList<RefusedRow> refused;
    // Told the table being compared ("verifica TABLE") and the rows so far.
    ProgressCallback progress;
    // When set, the comparison ends with ImportStopped between two rows.
    const StopSignal* stop = nullptr;
};

// Reads a source and a target patient file and tells how the target differs
// from what the patient import carries into it: patients, charts (with the
// diaries), treatments and entries paired by key, images per patient. It
// shares no code with the import's copy, so a fault there shows here. Both
// files are only read, in key order, one row (one patient's images) at a
// time.
ComparisonResult comparePatientFiles(db::Connection& source, db::Connection& target,
                                     const ComparisonOptions& options);

} // namespace migration
