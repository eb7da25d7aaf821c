// SPDX-License-Identifier: Apache-2.0

// Pictures of the window and its dialogs for review, saved into the folder
// that QV_SCREENSHOT_DIR names (scripts/screenshot sets it); skipped otherwise.
#include "OpenFlowDriver.h"
#include "PracticeFiles.h"
#include "ScriptedUiPrompts.h"
#include "gui/GuardText.h"
#include "gui/ImportProgressDlg.h"
#include "gui/ImportSummaryDlg.h"
#include "gui/ItalianTranslation.h"
#include "gui/QtUiPrompts.h"
#include "support/TempFirebird.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The widget is shown, and the event loop runs five times so that layout and painting can settle
// before its own pixels are grabbed into folder/name.png. A failing ASSERT inside this void helper
// returns from Save only, not from the test.
void Save(QWidget& widget, const QString& folder, const QString& name, QStringList& saved) {
    widget.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QString path = QDir(folder).filePath(name + ".png");
    ASSERT_TRUE(widget.grab().save(path)) << path.toStdString();
    saved << path;
}

// The whole screen, to see where a window sits and how much of it shows.
void SaveScreen(QWidget& shown, const QString& folder, const QString& name, QStringList& saved) {
    const QString path = QDir(folder).filePath(name + ".png");
    // grabWindow(0) on the widget's screen captures the whole screen, not just the widget, so the
    // picture shows where the window sits.
    ASSERT_TRUE(shown.screen()->grabWindow(0).save(path)) << path.toStdString();
    saved << path;
}
} // namespace

TEST(Screenshots, PagesAndDialogs) {
    // If the variable is unset or empty, the whole test is skipped and nothing is written.
    const QString folder = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "QV_SCREENSHOT_DIR is not set";
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList saved;
    // As the program starts: Qt's own texts in Italian. The process ends after this test.
    const ItalianLanguage italian;

    // The same scripted prompts are shared by the form and by later dialogs. Before each run the
    // test queues the answers its confirmations need.
    auto prompts = std::make_shared<ScriptedUiPrompts>();
    TForm1 form(prompts);
    QTemporaryDir configFolder;
    const QString ini = configFolder.filePath("config.ini");
    // The form's settings come from a config.ini inside a temporary folder, and QTemporaryDir
    // deletes that folder when the test ends.
    form.ConfigIni = [ini] { return std::make_unique<ConfigFile>(ini); };
    const char* pages[] = {"01-file-pazienti", "02-elenco-prestazioni", "03-agenda"};
    // Indices 0 to 2 select the form's pages in the same order as the three names above.
    for (int page = 0; page < 3; ++page) {
        form.PageControl1->setCurrentIndex(page);
        Save(form, folder, pages[page], saved);
    }

    // Both patient files open: their paths in the labels, the import enabled.
    qvtest::TempFirebird source("", "Pazienti.fdb");
    qvtest::TempFirebird target("", "Pazienti-nuovo.fdb");
    qvtest::MakeSourcePatientFile(source.connection());
    qvtest::MakeTargetPatientFile(target.connection());
    // The test's own connections are dropped once the sample rows are written, which leaves the
    // form's dialogs to open the files.
    source.connection().disconnect();
    target.connection().disconnect();
    // Each action is driven with the file's path as the answer its dialog receives.
    qvtest::OpenThroughDialog(form, &TForm1::ActionChooseFilePdxExecute, {source.path()});
    qvtest::OpenThroughDialog(form, &TForm1::ActionChooseFileGdbExecute, {target.path()});
    form.PageControl1->setCurrentIndex(0);
    Save(form, folder, "04-file-pazienti-aperti", saved);
    SaveScreen(form, folder, "04-schermo", saved);

    // The price-list page once both configurations are open.
    qvtest::TempFirebird sourceConfig("", "Config.fdb");
    qvtest::TempFirebird targetConfig("", "Config-Quelvar.fdb");
    qvtest::MakeSourceConfig(sourceConfig.connection());
    qvtest::MakeTargetConfig(targetConfig.connection());
    sourceConfig.connection().disconnect();
    targetConfig.connection().disconnect();
    qvtest::OpenThroughDialog(form, &TForm1::ToolButton3Click, {sourceConfig.path()});
    qvtest::OpenThroughDialog(form, &TForm1::ToolButton6Click, {targetConfig.path()});
    form.PageControl1->setCurrentIndex(1);
    Save(form, folder, "02b-elenco-prestazioni-aperte", saved);
    form.PageControl1->setCurrentIndex(0);

    {
        // The dialog's fields are filled by hand only for the picture. The scope destroys the
        // dialog before the next step.
        TOpenDatabaseDlg dialog(&form, prompts);
        dialog.setWindowTitle("File pazienti Kardelo (da leggere)");
        dialog.EditUt->setText("SYSDBA");
        dialog.EditPwd->setText("quillbore");
        dialog.EditFile->setText("c:\\kardelo\\database\\Pazienti.fdb");
        Save(dialog, folder, "05-database", saved);
        dialog.hide();
    }

    auto realPrompts = std::make_shared<QtUiPrompts>();
    {
        // The real prompts are used here, so the stop question becomes a real QMessageBox that the
        // watch below can catch.
        TImportProgressDlg progress(&form, ImportSteps::PatientFile(true, true), realPrompts,
                                    RunStopControls{[] { return false; }, [] {}, [] {}});
        progress.SetProgress("CARTELLE", 0, 50000);
        QTest::qWait(250);
        // 12340 of 50000 shows the bar about a quarter full, roughly 24.7 percent.
        progress.SetProgress("CARTELLE", 12340, 50000);
        Save(progress, folder, "06-importazione-in-corso", saved);
        // The stop question, the run held behind it.
        qvtest::ModalWatch<QMessageBox> question({[&](QMessageBox& box) {
            Save(box, folder, "06b-interrompi", saved);
            box.button(QMessageBox::No)->click();
        }});
        progress.ButtonStop->click();
        progress.Finish();
    }
    {
        TImportProgressDlg trial(&form, ImportSteps::PatientTrial(true), prompts,
                                 RunStopControls{{}, {}, [] {}});
        // 3000 of 20000 shows the trial's bar at 15 percent.
        trial.SetProgress("CLINICA", 3000, 20000);
        Save(trial, folder, "06c-prova-in-corso", saved);
        trial.Finish();
    }

    // A trial first, then the real run over the sample files, which leave
    // one patient refused and one patient's notes without a chart.
    {
        // Each summary handler saves the dialog and then closes it so the action can return.
        // shown() then confirms that exactly one summary appeared.
        qvtest::ModalWatch<TImportSummaryDlg> summary({[&](TImportSummaryDlg& d) {
            Save(d, folder, "07a-riepilogo-prova", saved);
            d.ButtonClose->click();
        }});
        form.ActionProvaExecute();
        EXPECT_EQ(summary.shown(), 1);
    }
    // One queued Yes answers the run's confirmation. With the queue empty, the scripted Confirm
    // returns false, as Cancel would.
    prompts->confirmAnswers = {true};
    {
        qvtest::ModalWatch<TImportSummaryDlg> summary({[&](TImportSummaryDlg& d) {
            Save(d, folder, "07-riepilogo", saved);
            SaveScreen(d, folder, "07-schermo", saved);
            d.ButtonClose->click();
        }});
        form.ActionAvviaExecute();
        EXPECT_EQ(summary.shown(), 1);
    }
    // The last message of the real run is kept so it can be shown again later as a warning through
    // the real prompts.
    const QString leftBehind = prompts->messages.last();
    prompts->confirmAnswers = {true};
    {
        // Nothing refused: the summary keeps together.
        qvtest::ModalWatch<TImportSummaryDlg> summary({[&](TImportSummaryDlg& d) {
            Save(d, folder, "07b-riepilogo-prezziari", saved);
            d.ButtonClose->click();
        }});
        // The price-list run needs its own Yes, queued just above.
        form.Button2Click();
        EXPECT_EQ(summary.shown(), 1);
    }

    // A run that an error cuts short: the target's own trigger fails.
    qvtest::TempFirebird broken("", "Pazienti-guasto.fdb");
    qvtest::MakeTargetPatientFile(broken.connection());
    // The exception raised by this trigger makes every insert into clinica fail, so the run stops
    // partway.
    qvtest::run(broken.connection(),
                {"create exception guasto 'Disco guasto'",
                 "create trigger clinica_guasta for clinica before insert as begin exception "
                 "guasto; end"});
    broken.connection().disconnect();
    // The form's target is switched to the broken file before the run.
    qvtest::OpenThroughDialog(form, &TForm1::ActionChooseFileGdbExecute, {broken.path()});
    prompts->confirmAnswers = {true};
    qvtest::ModalWatch<TImportSummaryDlg> cutShort({[&](TImportSummaryDlg& d) {
        Save(d, folder, "08-riepilogo-errore", saved);
        d.ButtonClose->click();
    }});
    form.ActionAvviaExecute();
    EXPECT_EQ(cutShort.shown(), 1);

    // Message boxes as the real prompts build them.
    QtUiPrompts real;
    // The four handlers are listed in the order in which the four calls below open their boxes.
    // Each handler saves its box and then clicks the button that closes it.
    qvtest::ModalWatch<QMessageBox> boxes({[&](QMessageBox& box) {
                                               Save(box, folder, "09-conferma", saved);
                                               box.button(QMessageBox::Cancel)->click();
                                           },
                                           [&](QMessageBox& box) {
                                               Save(box, folder, "10-errore", saved);
                                               box.button(QMessageBox::Ok)->click();
                                           },
                                           [&](QMessageBox& box) {
                                               Save(box, folder, "11-esito-righe-rifiutate", saved);
                                               box.button(QMessageBox::Ok)->click();
                                           },
                                           [&](QMessageBox& box) {
                                               Save(box, folder, "12-destinazione-non-vuota",
                                                    saved);
                                               box.button(QMessageBox::No)->click();
                                           }});
    // value(0) gives the first recorded confirmation text, or an empty string if none was
    // recorded.
    real.Confirm(&form, prompts->confirmations.value(0));
    // The last message here is the error from the run that was cut short.
    real.ShowMessage(&form, prompts->messages.last(), MessageKind::Error);
    real.ShowMessage(&form, leftBehind, MessageKind::Warning);
    real.AskWarning(
        &form,
        NonEmptyTargetQuestion(
            {{"ANAGRAFICA", 3}, {"CARTELLE", 3}, {"CLINICA", 2}, {"CONTAB", 1}, {"IMMAGINI", 1}}));

    // 3 pages, 2 with files open, 1 price-list page, 1 database dialog, 3 progress pictures, 2
    // plus 2 plus 1 summaries, 1 error summary and 4 boxes make 19. The 1000-byte floor catches a
    // grab that saved almost nothing.
    ASSERT_EQ(saved.size(), 19);
    for (const QString& path : saved)
        EXPECT_GT(QFileInfo(path).size(), 1000) << path.toStdString();
}
