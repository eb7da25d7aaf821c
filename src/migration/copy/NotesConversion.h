// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ImportSummary.h"
#include "migration/report/StopSignal.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace migration {

struct NotesOptions {
    // A target that held rows before the run may hold diaries that an
    // earlier run already gave the notes; only then is each diary's end read.
    bool diaryMayHoldNotes = false;
    // The target's patients, when the run filled an empty target and so
    // knows them without counting.
    std::optional<std::int64_t> patientsInTarget;
    const StopSignal* stop = nullptr;
    // Patients walked of all.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
};

// Appends each source patient's notes ("data testo" lines, CR LF ended) to
// the clinical diary of the patient's latest chart in the target, inside the
// caller's transaction on the target. What became of each patient's notes
// goes into summary's notes lists. A stop leaves as ImportStopped.
void appendNotesToDiaries(db::Connection& source, db::Connection& target,
                          const NotesOptions& options, ImportSummary& summary);

} // namespace migration
