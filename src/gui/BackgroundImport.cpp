// SPDX-License-Identifier: Apache-2.0

#include "gui/BackgroundImport.h"

#include "gui/ImportProgressDlg.h"

#include <QFutureWatcher>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

namespace {
// Puts the import's callback back however the run ends.
class ProgressSlot {
public:
    // Installs the callback for the run's length. The destructor clears it even when the run
    // throws, so the import never reports into a dialog that is gone.
    ProgressSlot(migration::ProgressCallback& slot, migration::ProgressCallback callback)
        : slot_(slot) {
        slot_ = std::move(callback);
    }
    ~ProgressSlot() { slot_ = nullptr; }
    ProgressSlot(const ProgressSlot&) = delete;
    ProgressSlot& operator=(const ProgressSlot&) = delete;

private:
    migration::ProgressCallback& slot_;
};
} // namespace

// Runs the import on a pool thread while the modal dialog is shown. Progress reaches the dialog
// through its event queue, and the watcher's finished signal calls Finish. The dialog's steps and
// stop choices are then copied back into the view, and a failure is rethrown on this thread.
migration::ImportSummary RunImportWithProgress(QWidget* owner,
                                               migration::ProgressCallback& progress,
                                               const std::function<migration::ImportSummary()>& run,
                                               ProgressView& view) {
    TImportProgressDlg dialog(owner, view.steps, view.prompts, view.controls);
    // Called on the worker thread: the dialog is reached through its event
    // queue. Reports still queued when the dialog goes are dropped with it.
    const ProgressSlot slot(progress, [&dialog](const migration::ImportProgress& p) {
        QMetaObject::invokeMethod(
            &dialog,
            [&dialog, table = p.table, done = p.done, total = p.total] {
                dialog.SetProgress(table, done, total);
            },
            Qt::QueuedConnection);
    });

    migration::ImportSummary summary;
    std::exception_ptr error;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &dialog,
                     &TImportProgressDlg::Finish);
    watcher.setFuture(QtConcurrent::run([&] {
        try {
            summary = run();
        } catch (...) {
            error = std::current_exception();
        }
    }));
    dialog.exec();
    // The worker writes summary and error through references into this frame, so the function must
    // not read them or return before the worker has ended.
    watcher.waitForFinished();
    view.steps = dialog.steps();
    view.stopAsked = dialog.stopAsked();
    view.stoppedAfterSaving = dialog.stoppedAfterSaving();
    // The worker's exception reaches the caller only after the dialog has closed and the view has
    // been updated.
    if (error)
        std::rethrow_exception(error);
    return summary;
}
