#include "ModalDriver.h"
#include "ScriptedUiPrompts.h"
#include "db/DbError.h"
#include "gui/BackgroundImport.h"
#include "gui/ImportProgressDlg.h"
#include "gui/ImportSummaryDlg.h"
#include "gui/RefusedRowsFile.h"
#include "migration/MigrationTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

using migration::ImportProgress;
using migration::ImportSummary;

TEST(ImportInBackground, RunsOnAWorkerBehindAModalDialogThatFollowsTheProgress) {
    QWidget window;
    window.show();
    migration::ProgressCallback progress;
    QSemaphore reported;
    QSemaphore release;
    Qt::HANDLE workerThread = nullptr;
    struct Seen {
        bool modal = false;
        QString table, rows;
        int value = -1, maximum = -1;
        bool stillOpenAfterEscAndClose = false;
        int timerTicks = 0;
    } seen;
    // The UI thread keeps running its timers while the import works (the watch
    // below, too, runs from the UI thread while the worker waits for it).
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++seen.timerTicks; });
    ticker.start(1);

    qvtest::ModalWatch<TImportProgressDlg> watch(
        {[&](TImportProgressDlg& d) {
            // Wait for the worker's report to come through the event queue.
            reported.acquire();
            for (int i = 0; i < 100 && d.LabelRows->text().isEmpty(); ++i)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            // Modal for the whole application: the window takes no input.
            seen.modal = d.windowModality() == Qt::ApplicationModal &&
                         QApplication::activeModalWidget() == &d;
            seen.table = d.LabelTable->text();
            seen.rows = d.LabelRows->text();
            seen.value = d.ProgressBar1->value();
            seen.maximum = d.ProgressBar1->maximum();
            QTest::keyClick(&d, Qt::Key_Escape);
            d.close();
            seen.stillOpenAfterEscAndClose = d.isVisible();
            release.release();
        }},
        false);

    const ImportSummary result = RunImportWithProgress(&window, progress, [&] {
        workerThread = QThread::currentThreadId();
        progress(ImportProgress{"CARTELLE", 5, 10});
        reported.release();
        release.acquire();
        ImportSummary s;
        s.finalMessage = "fatto";
        return s;
    });

    EXPECT_EQ(result.finalMessage, "fatto");
    EXPECT_NE(workerThread, QThread::currentThreadId());
    EXPECT_EQ(watch.shown(), 1);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.table, "Tabella: CARTELLE");
    EXPECT_EQ(seen.rows, "Righe 5 di 10");
    EXPECT_EQ(seen.value, 5);
    EXPECT_EQ(seen.maximum, 10);
    EXPECT_TRUE(seen.stillOpenAfterEscAndClose);
    EXPECT_GT(seen.timerTicks, 0);
    EXPECT_FALSE(progress) << "the callback is cleared after the run";
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TImportProgressDlg*>(w), nullptr);
}

TEST(ImportInBackground, AnErrorOfTheImportIsRaisedAgainOnTheCaller) {
    migration::ProgressCallback progress;
    try {
        RunImportWithProgress(nullptr, progress, []() -> ImportSummary {
            throw db::DbError("violation of PRIMARY or UNIQUE KEY constraint", {335544665});
        });
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "violation of PRIMARY or UNIQUE KEY constraint");
        EXPECT_TRUE(e.hasCode(335544665));
    }
    EXPECT_FALSE(progress);
}

TEST(ImportProgress, LargeTablesAndUnknownSizes) {
    TImportProgressDlg d(nullptr);
    struct Row {
        qint64 done, total;
        int value, maximum;
    };
    const Row rows[] = {
        {3'000'000'000, 6'000'000'000, 500'000, 1'000'000}, // beyond what the bar counts
        {7, 0, 0, 0},                                       // size unknown: a moving bar
        {12, 10, 10, 10},
    };
    for (const Row& r : rows) {
        d.SetProgress("CLINICA", r.done, r.total);
        EXPECT_EQ(d.ProgressBar1->maximum(), r.maximum) << r.done;
        if (r.maximum > 0) {
            EXPECT_EQ(d.ProgressBar1->value(), r.value) << r.done;
        }
    }
}

namespace {
ImportSummary LeftBehind() {
    ImportSummary s;
    s.tables = {{"ANAGRAFICA", 4, 3, 1}, {"CARTELLE", 2, 2, 0}, {"CLINICA", 5, 5, 0}};
    s.tables.last().complete = false;
    migration::RefusedRow row;
    row.table = "ANAGRAFICA";
    row.key = {{"CODICE_CLIENTE", "4"}};
    row.message = "arithmetic exception; \"string\" right truncation\n-expected length 20";
    s.refused = {row};
    s.notesConverted = {1, 2};
    s.notesWithoutChart = {3};
    return s;
}

QStringList GridRows(const QTableWidget* grid) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->item(r, c)->text();
        out << cells.join('|');
    }
    return out;
}
} // namespace

TEST(ImportSummaryDialog, CountsPerTableAndEveryRowLeftBehind) {
    TImportSummaryDlg d(LeftBehind(), std::make_shared<ScriptedUiPrompts>(), nullptr);
    EXPECT_EQ(GridRows(d.GridTables),
              QStringList({"ANAGRAFICA|4|3|1", "CARTELLE|2|2|0", "CLINICA (interrotta)|5|5|0"}));
    EXPECT_EQ(
        GridRows(d.GridRefused),
        QStringList({"ANAGRAFICA|CODICE_CLIENTE=4|arithmetic exception; \"string\" right "
                     "truncation -expected length 20",
                     "note|CODICE_CLIENTE=3|Il paziente non ha cartelle: note non convertite"}));
    EXPECT_TRUE(d.LabelSummary->text().contains("Righe non importate: 1"));
    EXPECT_TRUE(d.LabelSummary->text().contains(
        "Pazienti con note convertite: 2; con note non convertite (senza cartella): 1"));
    EXPECT_TRUE(d.ButtonSave->isEnabled());
}

TEST(ImportSummaryDialog, SaveWritesTheRowsToTheChosenFile) {
    QTemporaryDir folder;
    const QString good = folder.filePath("rifiutate.csv");
    const QString unwritable = folder.filePath("manca/rifiutate.csv");
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "Tabella;Chiave;Messaggio del database\r\n"
        "ANAGRAFICA;CODICE_CLIENTE=4;\"arithmetic exception; \"\"string\"\" "
        "right truncation\n-expected length 20\"\r\n"
        "note;CODICE_CLIENTE=3;Il paziente non ha cartelle: note non "
        "convertite\r\n";
    struct Row {
        const char* what;
        std::optional<QString> answer;
        QString file;
        QStringList messages;
    };
    const Row rows[] = {
        {"cancelled", std::nullopt, good, {}},
        {"saved", good, good, {"Elenco salvato nel file " + good}},
        {"folder missing", unwritable, unwritable, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QFile::remove(good);
        auto prompts = std::make_shared<ScriptedUiPrompts>();
        prompts->saveAnswers = {row.answer};
        TImportSummaryDlg d(LeftBehind(), prompts, nullptr);

        d.ButtonSave->click();

        ASSERT_EQ(prompts->saveRequests.size(), 1u);
        EXPECT_EQ(prompts->saveRequests[0].defaultSuffix, "csv");
        QFile file(row.file);
        if (row.answer == good) {
            EXPECT_EQ(prompts->messages, row.messages);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), expected);
        } else if (row.answer) {
            // The reason reaches the operator; nothing is written.
            ASSERT_EQ(prompts->messages.size(), 1);
            EXPECT_TRUE(prompts->messages[0].startsWith("Impossibile salvare il file " + row.file))
                << prompts->messages[0].toStdString();
            EXPECT_FALSE(file.exists());
        } else {
            EXPECT_TRUE(prompts->messages.isEmpty());
            EXPECT_FALSE(file.exists());
        }
    }
}
