// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "gui/ImportSteps.h"
#include "gui/RunStopControls.h"
#include "gui/UiPrompts.h"
#include "migration/report/ImportProgress.h"
#include "migration/report/ImportSummary.h"

#include <functional>
#include <memory>

class QWidget;

// What the progress dialog of one run shows and offers; after the run, where
// it stood and whether the operator asked it to stop.
struct ProgressView {
    ImportSteps steps;
    std::shared_ptr<UiPrompts> prompts; // asks before stopping
    RunStopControls controls;           // no stop: no stop button
    bool stopAsked = false;
    bool stoppedAfterSaving = false; // the stop skipped only the comparison
};

// Runs an import on a worker thread behind a modal progress dialog, so the
// window keeps painting but takes no other input. `progress` is the import's
// own callback slot: it reports to the dialog for the run and is cleared
// afterwards. An error raised by the import is raised again here; `view`
// tells where the run stood all the same.
migration::ImportSummary RunImportWithProgress(QWidget* owner,
                                               migration::ProgressCallback& progress,
                                               const std::function<migration::ImportSummary()>& run,
                                               ProgressView& view);
