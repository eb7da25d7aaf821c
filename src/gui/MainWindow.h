// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "addressing/ConfigFile.h"
#include "common/StopSignals.h"
#include "gui/ImportSteps.h"
#include "gui/PathLabel.h"
#include "gui/RunOutcome.h"
#include "gui/UiPrompts.h"
#include "migration/certificate/Certificate.h"
#include "migration/report/ImportReport.h"
#include "migration/run/ImportModule.h"
#include "migration/run/ImportOutcome.h"
#include "pricing/TPrezziStruct.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QToolButton;

// The main window: three pages, the tool bars that open the four databases and
// the buttons that start the two imports.
class TForm1 : public QWidget {
    Q_OBJECT

    // Before the references below, which point into it.
    migration::ImportModule module_;

public:
    // prompts: where messages, confirmations, the file browser and the hourglass
    // go, for this window and the dialogs it opens; null means real Qt ones.
    explicit TForm1(std::shared_ptr<UiPrompts> prompts = {}, QWidget* parent = nullptr);

    ~TForm1() override;

    std::shared_ptr<UiPrompts> Prompts() const { return prompts_; }

    // The connections and datasets the imports work on.
    migration::ImportModule& Module() { return module_; }
    db::Connection& IBDatabaseFile;     // target patient file
    db::Connection& IBDatabaseConfigQV; // target configuration
    db::Connection& IBDatabaseKD;       // source patient file
    db::Connection& IBDatabaseCfgKD;    // source configuration

    // The treatment price structure; made when the window is created.
    std::unique_ptr<TPrezziStruct> ps;

    // Where the open flows read the preset login; tests point it elsewhere.
    std::function<std::unique_ptr<ConfigFile>()> ConfigIni = GetConfigIni;

    // Controls and actions, named as their objectName.
    QTabWidget* PageControl1;
    QWidget* TabSheet2; // "File Pazienti"
    QFrame* CoolBar1;
    QToolBar* ToolBar1;
    QToolButton* ToolButton1;
    QFrame* ToolButton4;
    QToolButton* ToolButton2;
    QFrame* ToolButton5;
    TPathLabel* LabelFile;
    TPathLabel* LabelGdb;
    QLabel* SettingsLabel; // where config.ini is read from
    QPushButton* Button1;
    QPushButton* ButtonProva; // the trial run, beside Button1
    QCheckBox* CBNote;
    QTextEdit* RichEdit1;
    QWidget* TabSheet1; // "Elenco Prestazioni"
    QFrame* CoolBar2;
    QToolBar* ToolBar2;
    QFrame* ToolButton10;
    QToolButton* ToolButton11;
    QToolButton* ToolButton12;
    QPushButton* Button2;
    TPathLabel* LabelCfgKD; // the source configuration, once opened
    TPathLabel* LabelCfgQV; // the target configuration, once opened
    QWidget* TabSheet3;     // "Agenda"
    QPlainTextEdit* Memo1;
    QObject* ActionList1;
    QAction* ActionChooseFilePdx;
    QAction* ActionChooseFileGdb;
    QAction* ActionAvvia;
    QAction* ActionProva; // "Prova Importazione": the patient import rolled back

public slots:
    void FormCreate();
    void ActionChooseFilePdxExecute();
    void ActionChooseFileGdbExecute();
    void ToolButton3Click();
    void ToolButton6Click();
    void ActionAvviaExecute();
    void ActionAvviaUpdate();
    void ActionProvaExecute();
    void Button2Click();
    // SIGTERM, SIGHUP or SIGINT: a run stops as by "Sì" to the stop question,
    // its report is written and the window closes without further questions;
    // with no run it closes as by its close button, open dialogs and all.
    void CloseBySignal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The four databases the open flows open.
    enum class OpenedFile { SourcePatients, TargetPatients, SourceConfig, TargetConfig };

    void CreateActions();
    void CreatePatientFilePage();
    void CreatePriceListPage();
    void CreateAgendaPage();
    void PlacePatientFilePage();
    void PlacePriceListPage();

    // The open procedure the four open flows share: the file's label names
    // it once open, and asks for it again while it is not.
    void OpenDatabase(OpenedFile which);
    db::Connection& ConnectionOf(OpenedFile which);
    TPathLabel* LabelOf(OpenedFile which) const;
    static QString PromptText(OpenedFile which);
    static QString LabelText(OpenedFile which, const QString& path);
    static QString DialogTitle(OpenedFile which);
    // The two files of an import, for the question before it.
    static QString FilesNamed(const db::Connection& source, const db::Connection& target,
                              bool patients);
    // The patient import, for real or as a trial, after the checks the
    // window makes first.
    void StartPatientImport(bool trial);
    // Runs one import behind the progress dialog and tells the operator how it went.
    void RunImport(RunOutcome::Import which, ImportSteps steps,
                   const std::function<migration::ImportSummary()>& import);

    // The report of the run, kept beside config.ini, and the certificate
    // beside it; the outcome names them. `pending` is the file written as the
    // commit was sent, now replaced.
    void WriteReport(const migration::ImportOutcome& result, RunOutcome& outcome,
                     const QString& pending, migration::MigrationCertificate& certificate);
    // The run as its report names it, before its outcome.
    migration::ReportRun ReportRunOf(RunOutcome::Import which) const;

    std::shared_ptr<UiPrompts> prompts_;
    bool centred_ = false;
    // The last "Apri Config Kardelo" succeeded: the price-list import
    // connects it itself, so being connected says nothing.
    bool sourceConfigChosen_ = false;
    bool closing_ = false; // a stop signal came
    // Last: gone first, before a queued call could find the window half gone.
    // The call comes from the signals' thread through the event queue.
    StopSignals::Handler closeOnSignal_{[this](int) {
        QMetaObject::invokeMethod(this, &TForm1::CloseBySignal, Qt::QueuedConnection);
    }};
};
