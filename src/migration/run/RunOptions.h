// SPDX-License-Identifier: Apache-2.0

#pragma once

namespace migration {

// What the front door asks of one patient import.
struct RunOptions {
    // The window's CBNote: whether the notes become the clinical diary.
    bool convertNotes = true;
    // Whether the import may write into a target that already holds rows;
    // when not, it stops with GuardError (TargetNotEmpty) first.
    bool allowNonEmptyTarget = false;
    // A trial: the import runs whole and is then rolled back, its summary as
    // the real run's would be, the generators as they were.
    bool dryRun = false;
    // After a completed import, compare the target with the source
    // (ImportSummary::verification).
    bool verifyAfterImport = true;
};

// The notes' dates become text with the user's time format, whose ':' is
// written '.' as the source product writes it; any other separator stays.
// Process-wide, as every text of a date is: each front door calls it at
// its start.
void useNotesTimeSeparator();

} // namespace migration
