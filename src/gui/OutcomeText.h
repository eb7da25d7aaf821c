// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "gui/RunOutcome.h"
#include "migration/report/ImportSummary.h"

#include <QString>

// How a run that came to its end went, in proportion: the import's own
// words when everything arrived; otherwise what did not, with the counts.
// A trial says what a real run would leave behind. The message box and the
// summary's heading both open with it.
QString CompletedRunText(const migration::ImportSummary& summary, RunOutcome::Import which,
                         bool trial);

// Whether a run left rows, notes or differences behind: the operator is
// warned, not told of a success.
bool LeftSomethingBehind(const migration::ImportSummary& summary);

// A run undone whose generators could not all be set back: which, where
// they stood, what it means and how to check them.
QString GeneratorsLeftText(const migration::ImportSummary& summary);
