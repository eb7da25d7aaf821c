#pragma once

#include "migration/ImportProgress.h"
#include "migration/ImportSummary.h"

#include <functional>

class QWidget;

// Runs an import on a worker thread behind a modal progress dialog, so the
// window keeps painting but takes no other input. `progress` is the import's
// own callback slot: it reports to the dialog for the run and is cleared
// afterwards. An error raised by the import is raised again here.
migration::ImportSummary
RunImportWithProgress(QWidget* owner, migration::ProgressCallback& progress,
                      const std::function<migration::ImportSummary()>& run);
