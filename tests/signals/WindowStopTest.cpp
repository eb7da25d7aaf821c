// SPDX-License-Identifier: Apache-2.0

#include "common/StopSignals.h"
#include "gui/ImportProgressDlg.h"
#include "gui/ImportSummaryDlg.h"
#include "gui/MainWindow.h"
#include "gui/OpenDatabaseDlg.h"
#include "gui/OpenFlowDriver.h"
#include "gui/PracticeFiles.h"
#include "gui/ScriptedUiPrompts.h"
#include "migration/MigrationTestSupport.h"
#include "support/TempFirebird.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

using qvtest::one;
using qvtest::OpenThroughDialog;

namespace {

// Before main(), as the programs do first thing in theirs: every thread of
// this process, Qt's and the engine's, starts with the stop signals blocked,
// so a signal sent to the process comes to their own thread.
const bool signalsTaken = [] {
    StopSignals::TakeOnOwnThread();
    return true;
}();

struct WindowStop : ::testing::Test {
    std::shared_ptr<ScriptedUiPrompts> prompts = std::make_shared<ScriptedUiPrompts>();
    qvtest::TempFirebird source;
    qvtest::TempFirebird target;
    QTemporaryDir folder;
    std::unique_ptr<TForm1> form;

    void SetUp() override {
        ASSERT_TRUE(signalsTaken);
        qvtest::MakeSourcePatientFile(source.connection());
        qvtest::MakeTargetPatientFile(target.connection());
        // Enough treatments that the run is still copying them when the signal comes.
        source.connection().execute(
            "insert into clinica select first 30000 row_number() over () + 1000, 1, 11, '2',"
            " 'Visita' from rdb$types a, rdb$types b");
        source.connection().disconnect();
        target.connection().disconnect();
    }

    // A window shown, with both patient files open.
    void OpenWindow() {
        form = std::make_unique<TForm1>(prompts);
        const QString ini = folder.filePath("config.ini");
        form->ConfigIni = [ini] { return std::make_unique<ConfigFile>(ini); };
        form->show();
        OpenThroughDialog(*form, &TForm1::ActionChooseFilePdxExecute, {source.path()});
        OpenThroughDialog(*form, &TForm1::ActionChooseFileGdbExecute, {target.path()});
        ASSERT_TRUE(form->ActionAvvia->isEnabled());
        prompts->messages.clear();
        prompts->kinds.clear();
    }

    QJsonObject OnlyReport() {
        const QDir reports(folder.filePath("rapporti"));
        const QStringList files = reports.entryList({"*_pazienti.json"}, QDir::Files);
        EXPECT_EQ(files.size(), 1) << files.join(' ').toStdString();
        if (files.size() != 1)
            return {};
        QFile f(reports.filePath(files[0]));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
};

// Waits, processing events, until the dialog shows the step; false if it
// never does.
bool WaitForStep(TImportProgressDlg& d, const char* step) {
    QElapsedTimer waited;
    waited.start();
    while (!d.LabelTable->text().contains(step) && waited.elapsed() < 60000)
        QTest::qWait(5);
    return d.LabelTable->text().contains(step);
}

} // namespace

// A stop signal in the middle of a table (also while the operator reads the
// stop question and would answer "No") stops the run as "Sì" would: the
// target as it was, the report written and saying so; then the window
// closes without a message or a summary.
TEST_F(WindowStop, ASignalDuringARunStopsItWritesTheReportAndClosesTheWindow) {
    struct Case {
        const char* name;
        int signal;
        bool duringQuestion; // sent while the stop question is open
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM, false},
        {"SIGHUP", SIGHUP, false},
        {"SIGINT", SIGINT, false},
        {"SIGTERM while asked", SIGTERM, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.filePath("rapporti")).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        prompts->confirmAnswers = {true};
        prompts->warningAnswers = {false};
        prompts->warnings.clear();
        bool stepReached = false;
        prompts->whileAsking = [&](const QString&) {
            ::kill(::getpid(), c.signal);
            // The answer comes once the signal has stopped the run.
            QElapsedTimer waited;
            waited.start();
            while (!form->Module().stopRequested() && waited.elapsed() < 60000)
                QTest::qWait(5);
        };
        qvtest::ModalWatch<TImportProgressDlg> progress({[&](TImportProgressDlg& d) {
                                                            stepReached = WaitForStep(d, "CLINICA");
                                                            if (c.duringQuestion)
                                                                d.ButtonStop->click();
                                                            else
                                                                ::kill(::getpid(), c.signal);
                                                        }},
                                                        false);
        // No summary may show: any one is a failure.
        qvtest::ModalWatch<TImportSummaryDlg> summaries;

        form->ActionAvviaExecute();

        EXPECT_TRUE(stepReached);
        EXPECT_EQ(prompts->warnings.size(), c.duringQuestion ? 1 : 0);
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->messages.join('\n').toStdString();
        EXPECT_EQ(summaries.shown(), 0);
        EXPECT_FALSE(form->isVisible());
        const QJsonObject report = OnlyReport();
        EXPECT_EQ(report.value("status").toInt(), 1);
        EXPECT_FALSE(report.value("completed").toBool(true));
        EXPECT_EQ(report.value("error").toString(), "Importazione interrotta.");
        form.reset();
        EXPECT_EQ(one(target.connection(), "select count(*) from clinica"), "0");
        EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "0");
        target.connection().disconnect();
    }
}

// With the patient files open and no run, a stop signal closes the window as
// its close button would and the program's event loop ends, a dialog left
// open included.
TEST_F(WindowStop, WithTheFilesOpenASignalEndsTheProgram) {
    struct Case {
        const char* name;
        bool dialogOpen; // the open dialog waits for the operator
    };
    for (const Case c : {Case{"no dialog", false}, Case{"open dialog showing", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        qvtest::ModalWatch<TOpenDatabaseDlg> dialogs(
            {[](TOpenDatabaseDlg&) { ::kill(::getpid(), SIGTERM); }}, false);
        QTimer::singleShot(0, form.get(), [&] {
            if (c.dialogOpen)
                form->ToolButton3Click();
            else
                ::kill(::getpid(), SIGTERM);
        });
        // Only a program that never ends meets this.
        bool ended = true;
        QTimer never;
        never.setSingleShot(true);
        QObject::connect(&never, &QTimer::timeout, [&] {
            ended = false;
            QCoreApplication::exit(1);
        });
        never.start(60000);

        const int status = QApplication::exec();

        EXPECT_TRUE(ended);
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(dialogs.shown(), c.dialogOpen ? 1 : 0);
        EXPECT_TRUE(form->findChildren<TOpenDatabaseDlg*>().isEmpty());
        form.reset();
    }
}
