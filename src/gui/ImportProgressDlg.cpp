// SPDX-License-Identifier: Apache-2.0

#include "gui/ImportProgressDlg.h"

#include "migration/report/ProgressRate.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Sets the object name and hands back the same pointer, so each widget is built and named in one
// expression and can later be found by its name.
template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// QProgressBar counts in int; a table may hold more rows than that.
int Scaled(qint64 value, qint64 total) {
    // Totals up to a million pass through unchanged. Larger ones map onto 0..1,000,000; for
    // example, 1,000,000,000 done of 4,000,000,000 becomes 250,000.
    constexpr qint64 Limit = 1'000'000;
    if (total <= Limit)
        return static_cast<int>(value);
    return static_cast<int>(value * Limit / total);
}
} // namespace

// The window hints keep a title bar without a close button, and application modality blocks every
// other window while the run goes on.
TImportProgressDlg::TImportProgressDlg(QWidget* owner, ImportSteps steps,
                                       std::shared_ptr<UiPrompts> prompts, RunStopControls controls)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      steps_(std::move(steps)), prompts_(std::move(prompts)), controls_(std::move(controls)) {
    setObjectName(QStringLiteral("ImportProgressDlg"));
    setWindowTitle(steps_.trial() ? tr("Prova di importazione in corso")
                                  : tr("Importazione in corso"));
    setWindowModality(Qt::ApplicationModal);
    setFixedWidth(380);

    // A title bar may be cut short: the trial says what it is inside too.
    LabelTrial =
        Named(new QLabel(tr("Prova: nessuna modifica sarà scritta nel file di Quelvar."), this),
              "LabelTrial");
    LabelTrial->setVisible(steps_.trial());
    LabelTable = Named(new QLabel(tr("Preparazione..."), this), "LabelTable");
    QFont bold = LabelTable->font();
    bold.setBold(true);
    LabelTable->setFont(bold);
    LabelRows = Named(new QLabel(this), "LabelRows");
    LabelRate = Named(new QLabel(this), "LabelRate");
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    // Moving until the first table reports its size.
    ProgressBar1->setRange(0, 0);
    ButtonStop = Named(new QPushButton(tr("&Interrompi"), this), "ButtonStop");
    // The button exists but shows only when a stop control was given.
    ButtonStop->setVisible(bool(controls_.stop));
    // Without this, Enter in the dialog could press Stop.
    ButtonStop->setAutoDefault(false);
    connect(ButtonStop, &QPushButton::clicked, this, &TImportProgressDlg::ButtonStopClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonStop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelTrial);
    layout->addWidget(LabelTable);
    layout->addWidget(LabelRows);
    layout->addWidget(LabelRate);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);
}

void TImportProgressDlg::ShowStep(int step, const QString& reported) {
    // Once a stop is asked, the label shows the stopping text whatever step is reported, and the
    // step is no longer shown.
    if (stopAsked_) {
        LabelTable->setText(stoppedAfterSaving_ ? tr("Interruzione della verifica in corso...")
                                                : tr("Interruzione in corso..."));
        return;
    }
    if (step < 0)
        return;
    // A step's own report may say more than its name ("Verifica CLINICA").
    const QString name = ImportSteps::label(
        steps_.indexOf(reported) == step ? reported : steps_.names().value(step));
    // Steps are counted from 1 for the operator: step index 2 of 7 shows "Passo 3 di 7".
    LabelTable->setText(tr("Passo %1 di %2: %3").arg(step + 1).arg(steps_.count()).arg(name));
}

void TImportProgressDlg::SetProgress(const QString& table, qint64 done, qint64 total) {
    // A new table restarts the clock and clears the time spent on the question, so the pace and
    // the time left are measured per table.
    if (table != reported_) {
        reported_ = table;
        stepClock_.start();
        askedMs_ = 0;
    }
    const QLocale locale;
    // A table not among the steps leaves the step counter alone and is shown by its name only.
    if (!steps_.follow(migration::ImportProgress{table, done, total})) {
        LabelTable->setText(tr("Tabella: %1").arg(ImportSteps::label(table)));
    } else if (!steps_.reports(steps_.current())) {
        // The last step tells nothing of its own: it shows as soon as its
        // turn comes.
        ShowStep(steps_.current(), QString());
        LabelRows->clear();
        LabelRate->clear();
        ProgressBar1->setRange(0, 0);
        return;
    } else {
        ShowStep(steps_.indexOf(table), table);
    }
    LabelRows->setText(total > 0
                           ? tr("Righe %1 di %2").arg(locale.toString(done), locale.toString(total))
                           : tr("Righe %1").arg(locale.toString(done)));
    const migration::ProgressRate rate =
        migration::EstimateRate(done, total, stepClock_.elapsed() - askedMs_);
    QStringList pace;
    if (rate.rowsPerSecond > 0)
        pace << tr("%1 righe/s").arg(locale.toString(static_cast<qint64>(rate.rowsPerSecond)));
    if (rate.secondsLeft)
        pace << tr("tempo rimanente %1").arg(migration::formatDuration(*rate.secondsLeft));
    LabelRate->setText(pace.join(QStringLiteral(", ")));
    // An unknown total keeps the bar moving without a position.
    if (total <= 0) {
        ProgressBar1->setRange(0, 0);
        return;
    }
    // Range and value are scaled with the same total, so the bar's proportion stays right past the
    // int limit.
    ProgressBar1->setRange(0, Scaled(total, total));
    ProgressBar1->setValue(Scaled(qBound<qint64>(0, done, total), total));
}

void TImportProgressDlg::ButtonStopClick() {
    // Ignored without a stop control, once a stop is asked, while a question is already open, or
    // after Finish.
    if (!controls_.stop || stopAsked_ || asking_ || finished_)
        return;
    // Nothing moves on while the operator reads: least of all a commit.
    const bool saving = controls_.hold && controls_.hold();
    QString question;
    // Saving with the data not yet saved means the commit is under way; saving with it saved means
    // only the comparison remains.
    if (saving && controls_.saved && !controls_.saved())
        question = tr("Il file di Quelvar sta salvando i dati e non si può più fermare: resta "
                      "solo la verifica.\nInterrompere la verifica?");
    else if (saving)
        question = tr("I dati sono già salvati nel file di Quelvar: resta solo la verifica.\n"
                      "Interrompere la verifica?");
    else if (steps_.trial())
        question = tr("Interrompere la prova di importazione?\n"
                      "Nel frattempo la prova resta ferma.");
    else
        question = tr("Interrompere l'importazione?\n"
                      "Si ferma prima della riga successiva; nel frattempo resta ferma.");
    // asking_ blocks a second question and makes Finish wait; askedSaving_ lets StopWithoutAsking
    // stop with what this question was about.
    asking_ = true;
    askedSaving_ = saving;
    // The run stands still while the operator reads: not work for the pace.
    QElapsedTimer asked;
    asked.start();
    // Without prompts, the answer counts as yes.
    const bool yes = !prompts_ || prompts_->AskWarning(this, question);
    askedMs_ += asked.elapsed();
    asking_ = false;
    // A run that ended while the operator read has nothing left to stop; one
    // stopped meanwhile without asking nothing to resume.
    if (!stopAsked_ && yes && !finishPending_)
        Stop(saving);
    else if (!stopAsked_ && controls_.resume)
        controls_.resume();
    // A Finish that arrived while the question was open is carried out now.
    if (finishPending_)
        Finish();
}

void TImportProgressDlg::StopWithoutAsking() {
    if (!controls_.stop || stopAsked_ || finished_)
        return;
    // With no question open, hold is called afresh to learn whether the data is being saved.
    if (!asking_) {
        Stop(controls_.hold && controls_.hold());
        return;
    }
    // With a question open, the stop uses what that question was about. The question is then
    // rejected, so ButtonStopClick returns and finds the stop already done.
    if (!finishPending_)
        Stop(askedSaving_);
    for (QDialog* question : findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
        question->reject();
}

void TImportProgressDlg::Stop(bool saving) {
    // The flags are set before ShowStep so that the label shows the stopping text, and the button
    // is disabled so it cannot stop twice.
    stopAsked_ = true;
    stoppedAfterSaving_ = saving;
    ButtonStop->setEnabled(false);
    ShowStep(steps_.current(), reported_);
    controls_.stop();
}

void TImportProgressDlg::Finish() {
    // While the stop question is open, closing is deferred; ButtonStopClick calls Finish again
    // once the answer is in.
    if (asking_) {
        finishPending_ = true;
        return;
    }
    finished_ = true;
    accept();
}

void TImportProgressDlg::closeEvent(QCloseEvent* event) {
    // The window's close request is ignored until the run has finished.
    if (finished_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TImportProgressDlg::reject() {
    // Esc and other rejects do nothing until Finish has set finished_.
    if (finished_)
        QDialog::reject();
}
