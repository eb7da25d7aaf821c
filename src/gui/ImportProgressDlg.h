// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "gui/ImportSteps.h"
#include "gui/RunStopControls.h"
#include "gui/UiPrompts.h"

#include <QDialog>
#include <QElapsedTimer>
#include <cstdint>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

// The modal dialog shown while an import runs: the step of how many, its rows
// done of all, the pace and the time left, a bar, and a button that asks the
// run to stop, holding it while the operator answers. The operator cannot
// close it; Finish closes it, once no question is open.
class TImportProgressDlg : public QDialog {
    Q_OBJECT

public:
    // controls: how the run is held and stopped; without a stop no button shows.
    TImportProgressDlg(QWidget* owner, ImportSteps steps, std::shared_ptr<UiPrompts> prompts = {},
                       RunStopControls controls = {});

    QLabel* LabelTrial; // shown for a trial
    QLabel* LabelTable;
    QLabel* LabelRows;
    QLabel* LabelRate;
    QProgressBar* ProgressBar1;
    QPushButton* ButtonStop;

    const ImportSteps& steps() const { return steps_; }
    bool stopAsked() const { return stopAsked_; }
    // The stop came once the data was being saved: it skipped only the comparison.
    bool stoppedAfterSaving() const { return stoppedAfterSaving_; }

public slots:
    void SetProgress(const QString& table, qint64 done, qint64 total);
    void ButtonStopClick();
    // The run stops as by "Sì" to the stop question, without asking; an open
    // question is closed.
    void StopWithoutAsking();
    // The run is over: the dialog closes, after the stop question if one is open.
    void Finish();
    // Ignored until Finish: Esc does not leave an import half watched.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowStep(int step, const QString& reported);
    // saving: the data was already being saved, so only the comparison stops.
    void Stop(bool saving);

    ImportSteps steps_;
    std::shared_ptr<UiPrompts> prompts_;
    RunStopControls controls_;
    QString reported_; // the step the last report was about
    QElapsedTimer stepClock_;
    qint64 askedMs_ = 0; // of the step's time, spent on the stop question
    bool stopAsked_ = false;
    bool stoppedAfterSaving_ = false;
    bool asking_ = false;
    bool askedSaving_ = false; // what the open question was about
    bool finishPending_ = false;
    bool finished_ = false;
};
