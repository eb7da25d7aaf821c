// SPDX-License-Identifier: Apache-2.0

#include "ModalDriver.h"
#include "ScriptedUiPrompts.h"
#include "db/DbError.h"
#include "gui/BackgroundImport.h"
#include "gui/ImportProgressDlg.h"
#include "gui/ImportSummaryDlg.h"
#include "gui/ItalianTranslation.h"
#include "gui/QtUiPrompts.h"
#include "gui/RefusedRowsFile.h"
#include "migration/MigrationTestSupport.h"
#include "migration/run/ImportModule.h"
#include "support/TempFirebird.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

using migration::ImportProgress;
using migration::ImportSummary;

// The import body runs on a worker thread while the progress dialog sits modal on the UI thread.
// Two semaphores fix the order: the worker reports, the dialog is read, and only then is the
// worker released to finish.
TEST(ImportInBackground, RunsOnAWorkerBehindAModalDialogThatFollowsTheProgress) {
    QWidget window;
    window.show();
    // RunImportWithProgress fills this callback for the run and clears it afterwards, as the final
    // check expects.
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
    // Every tick proves the UI event loop kept turning while the worker was blocked; a count of
    // zero would mean the UI thread stalled.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++seen.timerTicks; });
    ticker.start(1);

    qvtest::ModalWatch<TImportProgressDlg> watch(
        {[&](TImportProgressDlg& d) {
            // Wait for the worker's report to come through the event queue.
            reported.acquire();
            // The loop waits up to 100 rounds of 10 ms, about a second, for the queued report to
            // fill the rows label.
            for (int i = 0; i < 100 && d.LabelRows->text().isEmpty(); ++i)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            // Modal for the whole application: the window takes no input.
            seen.modal = d.windowModality() == Qt::ApplicationModal &&
                         QApplication::activeModalWidget() == &d;
            seen.table = d.LabelTable->text();
            seen.rows = d.LabelRows->text();
            seen.value = d.ProgressBar1->value();
            seen.maximum = d.ProgressBar1->maximum();
            // Escape and close are both tried. The dialog must stay visible anyway, since only the
            // end of the run may close it.
            QTest::keyClick(&d, Qt::Key_Escape);
            d.close();
            seen.stillOpenAfterEscAndClose = d.isVisible();
            // Releasing here lets the worker return its summary, which ends the run and closes the
            // dialog.
            release.release();
        }},
        false);

    // PatientFile(true, false) gives seven steps, and CARTELLE is the second of them, hence "Passo
    // 2 di 7".
    ProgressView view{ImportSteps::PatientFile(true, false), nullptr, {}};
    const ImportSummary result = RunImportWithProgress(
        &window, progress,
        [&] {
            workerThread = QThread::currentThreadId();
            // Five rows of ten reported, which the bar shows as value 5 with maximum 10.
            progress(ImportProgress{"CARTELLE", 5, 10});
            reported.release();
            release.acquire();
            ImportSummary s;
            s.finalMessage = "fatto";
            return s;
        },
        view);

    EXPECT_EQ(result.finalMessage, "fatto");
    EXPECT_NE(workerThread, QThread::currentThreadId());
    EXPECT_EQ(watch.shown(), 1);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.table, "Passo 2 di 7: CARTELLE");
    EXPECT_EQ(seen.rows, "Righe 5 di 10");
    EXPECT_EQ(seen.value, 5);
    EXPECT_EQ(seen.maximum, 10);
    EXPECT_TRUE(seen.stillOpenAfterEscAndClose);
    EXPECT_GT(seen.timerTicks, 0);
    EXPECT_FALSE(progress) << "the callback is cleared after the run";
    // Once the run is over, no progress dialog may remain among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TImportProgressDlg*>(w), nullptr);
}

// An exception thrown in the worker is carried back and thrown again on the calling thread,
// keeping its message and its engine code. A null parent window is accepted.
TEST(ImportInBackground, AnErrorOfTheImportIsRaisedAgainOnTheCaller) {
    migration::ProgressCallback progress;
    ProgressView view{ImportSteps::PriceLists(), nullptr, {}};
    try {
        RunImportWithProgress(
            nullptr, progress,
            []() -> ImportSummary {
                throw db::DbError("violation of PRIMARY or UNIQUE KEY constraint", {335544665});
            },
            view);
        // This line is reached only if RunImportWithProgress returned normally.
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "violation of PRIMARY or UNIQUE KEY constraint");
        EXPECT_TRUE(e.hasCode(335544665));
    }
    // The callback is cleared even when the run ends by throwing.
    EXPECT_FALSE(progress);
}

// The bar holds int values, so very large counts are scaled down. For example, 3e9 of 6e9 becomes
// 500,000 of 1,000,000. An unknown total of 0 sets the maximum to 0, which turns the bar into a
// moving indicator. A count past its total is held at the total: 12 of 10 shows 10 of 10.
TEST(ImportProgress, LargeTablesAndUnknownSizes) {
    TImportProgressDlg d(nullptr, ImportSteps::PatientFile(true, false));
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
        // With maximum 0 the value means nothing, so it is checked only for known sizes.
        if (r.maximum > 0) {
            EXPECT_EQ(d.ProgressBar1->value(), r.value) << r.done;
        }
    }
}

namespace {
// The summary built here has three tables, the last one cut short. It holds one row refused
// because COGNOME had 24 characters against a limit of 20, notes converted for two patients, and
// one patient, code 3, whose notes had no chart.
ImportSummary LeftBehind() {
    ImportSummary s;
    s.tables = {{"ANAGRAFICA", 4, 3, 1}, {"CARTELLE", 2, 2, 0}, {"CLINICA", 5, 5, 0}};
    // A table marked incomplete is shown with "(interrotta)" after its name.
    s.tables.last().complete = false;
    migration::RefusedRow row;
    row.table = "ANAGRAFICA";
    row.key = {{"CODICE_CLIENTE", "4"}};
    row.refusal.kind = migration::RefusalKind::TooLong;
    row.refusal.column = "COGNOME";
    row.refusal.limit = 20;
    row.refusal.length = 24;
    // The cause carries a semicolon, quotes and a newline, which the saved list must quote and
    // escape.
    row.cause = "arithmetic exception; \"string\" right truncation\n-expected length 20";
    s.refused = {row};
    s.notesConverted = {1, 2};
    s.notesWithoutChart = {3};
    return s;
}

// GridRows turns a grid into one string per row, with cells joined by "|". Every cell is expected
// to hold an item.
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
    const ItalianLanguage italian;
    TImportSummaryDlg d(LeftBehind(), RunOutcome(), std::make_shared<ScriptedUiPrompts>(), nullptr);
    // The tables grid shows the name, then the three counts in the order LeftBehind gives them.
    EXPECT_EQ(GridRows(d.GridTables),
              QStringList({"ANAGRAFICA|4|3|1", "CARTELLE|2|2|0", "CLINICA (interrotta)|5|5|0"}));
    // After the refused row comes one line for each patient whose notes had no chart, filed under
    // the table "note".
    EXPECT_EQ(
        GridRows(d.GridRefused),
        QStringList({"ANAGRAFICA|CODICE_CLIENTE=4|COGNOME: 24 caratteri, la colonna ne accetta 20",
                     "note|CODICE_CLIENTE=3|Il paziente non ha cartelle: note non convertite"}));
    // The summary counts one refused row. Two patients had notes converted, and one did not
    // because there was no chart.
    EXPECT_TRUE(d.LabelSummary->text().contains("Righe non importate: 1"));
    EXPECT_TRUE(d.LabelSummary->text().contains(
        "Pazienti con note convertite: 2; con note non convertite (senza cartella): 1"));
    // Save is enabled because there are rows to save.
    EXPECT_TRUE(d.ButtonSave->isEnabled());
}

// What the comparison after the import found, beside the refused rows; an
// image named by its patient and chart, which the operator knows.
TEST(ImportSummaryDialog, DifferencesTheComparisonFoundNameTheImagesPatientAndChart) {
    using Kind = migration::RowDifference::Kind;
    // This image differs in its chart number. Its key is shown after its owner's key, followed by
    // the key it received in the target file.
    migration::RowDifference image;
    image.table = "IMMAGINI";
    image.kind = Kind::Different;
    image.key = {{"AUTOID", "40"}};
    image.owner = {{"CODICE_CLIENTE", "12"}, {"NUMERO_CARTELLA", "3"}};
    image.targetKey = {{"AUTOID", "3237"}};
    image.column = "NUMERO_CARTELLA";
    image.expected = "3";
    image.actual = "5";
    // An extra row exists only in the target, so its line names its own key and its owner.
    migration::RowDifference extra;
    extra.table = "IMMAGINI";
    extra.kind = Kind::Extra;
    extra.key = {{"AUTOID", "3240"}};
    extra.owner = {{"CODICE_CLIENTE", "14"}, {"NUMERO_CARTELLA", "7"}};
    migration::RowDifference refused; // the refused row's own line says it already
    refused.table = "ANAGRAFICA";
    refused.kind = Kind::Missing;
    refused.key = {{"CODICE_CLIENTE", "4"}};
    refused.refusal = "truncation";
    // The expected and found timestamps differ only in the fourth decimal, and both are shown with
    // every digit.
    migration::RowDifference stamp;
    stamp.table = "ANAGRAFICA";
    stamp.kind = Kind::Different;
    stamp.key = {{"CODICE_CLIENTE", "1"}};
    stamp.column = "DATA_INSERIMENTO";
    stamp.expected = "2024-02-29 10:00:00.0005";
    stamp.actual = "2024-02-29 10:00:00.0000";
    ImportSummary summary = LeftBehind();
    summary.verification.emplace();
    // The four differences are given in this order: refused, stamp, image, extra. The refused one,
    // a Missing row, gets no line of its own, since the refused row's line already reports it.
    summary.verification->differences = {refused, stamp, image, extra};

    TImportSummaryDlg d(summary, RunOutcome(), std::make_shared<ScriptedUiPrompts>(), nullptr);
    // The first two rows belong to LeftBehind, the refused row and the note line, so only the rows
    // after them are differences.
    const QStringList differences = GridRows(d.GridRefused).mid(2);
    EXPECT_EQ(
        differences,
        QStringList({"ANAGRAFICA|CODICE_CLIENTE=1|Verifica: diversa in DATA_INSERIMENTO: "
                     "attesa \"2024-02-29 10:00:00.0005\", trovata \"2024-02-29 "
                     "10:00:00.0000\"",
                     "IMMAGINI|CODICE_CLIENTE=12, NUMERO_CARTELLA=3, AUTOID=40 (nel file di "
                     "Quelvar AUTOID=3237)|Verifica: diversa in NUMERO_CARTELLA: attesa "
                     "\"3\", trovata \"5\"",
                     "IMMAGINI|CODICE_CLIENTE=14, NUMERO_CARTELLA=7, AUTOID=3240|Verifica: in "
                     "più nel file di Quelvar"}));
    // The label above the grid grows to mention the verification's differences.
    EXPECT_EQ(d.LabelRefused->text(),
              "Righe rifiutate, note non convertite e differenze della verifica:");
    // The saved list holds them too.
    const QString csv = QString::fromUtf8(RefusedRowsCsv(summary));
    // RefusedRowsCsv puts the differences into the saved list too, with ";" between fields, using
    // the same key text as the grid.
    EXPECT_TRUE(csv.contains("IMMAGINI;CODICE_CLIENTE=12, NUMERO_CARTELLA=3, AUTOID=40 (nel file "
                             "di Quelvar AUTOID=3237);"))
        << csv.toStdString();
}

// Three answers to the save prompt are tried: a cancel, a writable path, and a path inside a
// folder that does not exist.
TEST(ImportSummaryDialog, SaveWritesTheRowsToTheChosenFile) {
    const ItalianLanguage italian;
    QTemporaryDir folder;
    const QString good = folder.filePath("rifiutate.csv");
    const QString unwritable = folder.filePath("manca/rifiutate.csv");
    // The file starts with three fixed bytes, then a header, with ";" between fields and CRLF at
    // line ends. The cause holding ";", quotes and a newline is wrapped in quotes with its inner
    // quotes doubled. The note line has an empty last field.
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "Tabella;Chiave;Causa;Messaggio del database\r\n"
        "ANAGRAFICA;CODICE_CLIENTE=4;COGNOME: 24 caratteri, la colonna ne accetta 20;"
        "\"arithmetic exception; \"\"string\"\" right truncation\n-expected length 20\"\r\n"
        "note;CODICE_CLIENTE=3;Il paziente non ha cartelle: note non "
        "convertite;\r\n";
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
        // The file is removed first, so that a file left by an earlier case cannot make a later
        // check pass.
        QFile::remove(good);
        auto prompts = std::make_shared<ScriptedUiPrompts>();
        // A nullopt answer plays a cancelled dialog.
        prompts->saveAnswers = {row.answer};
        TImportSummaryDlg d(LeftBehind(), RunOutcome(), prompts, nullptr);

        d.ButtonSave->click();

        // Each click asks for exactly one file and proposes the csv suffix.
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

// Real source and target databases are used. The target's narrower columns refuse the names:
// "Massimiliano" is 12 characters against varchar(5), Ugo's null cognome meets a not-null column,
// and id 1 is already present in the target.
TEST(ImportSummaryDialog, TheCauseColumnSaysWhyInPlainWords) {
    const ItalianLanguage italian;
    qvtest::TempFirebird source;
    qvtest::TempFirebird target;
    qvtest::run(source.connection(),
                {"create table pazienti (id integer not null primary key, nome varchar(20),"
                 " cognome varchar(20))",
                 "insert into pazienti values (2, 'Massimiliano', 'Verdi')",
                 "insert into pazienti values (3, 'Ugo', null)",
                 "insert into pazienti values (1, 'Anna', 'Rossi')"});
    qvtest::run(target.connection(),
                {"create table pazienti (id integer not null primary key, nome varchar(5),"
                 " cognome varchar(10) not null)",
                 "insert into pazienti values (1, 'Anna', 'Rossi')"});
    struct Case {
        const char* what;
        const char* words;  // ours, in the grid
        const char* server; // what the server's own text says, in the details
    };
    // The cases follow the refused rows in the order the test expects, which matches the source's
    // inserts of ids 2, 3 and 1.
    const Case cases[] = {
        {"too long", "NOME: 12 caratteri, la colonna ne accetta 5", "string right truncation"},
        {"null in a NOT NULL column", "COGNOME: nessun valore, ma la colonna lo richiede",
         "validation error for column"},
        {"duplicate key", "chiave primaria ID=1 già presente nella tabella",
         "violation of PRIMARY or UNIQUE KEY constraint"},
    };
    // Both connections are set from the temporary databases before the one-table copy, which is
    // called with an empty third argument.
    migration::ImportModule m;
    m.IBDatabaseKD.setParams(source.params());
    m.IBDatabaseFile.setParams(target.params());
    m.IBDatabaseKD.connect();
    m.IBDatabaseFile.connect();
    db::Query to(m.IBDatabaseFile, "select * from pazienti");
    db::Query from(m.IBDatabaseKD, "select * from pazienti");
    m.CopiaTabella(to, from, QString());
    const ImportSummary summary = m.lastSummary();
    // All three source rows are refused. Anna's row fits every column and fails only on its
    // duplicate key.
    ASSERT_EQ(summary.refused.size(), 3);
    auto prompts = std::make_shared<ScriptedUiPrompts>();
    TImportSummaryDlg d(summary, RunOutcome(), prompts, nullptr);
    // The dialog is sized and shown so that the header computes real column widths.
    d.resize(700, 500);
    d.show();

    for (int r = 0; r < 3; ++r) {
        const Case& c = cases[r];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(d.GridRefused->item(r, 2)->text(), QString::fromUtf8(c.words));
        // Our words, then the server's own message, for the row picked.
        d.GridRefused->setCurrentCell(r, 0);
        const QString details = d.MemoDetails->toPlainText();
        EXPECT_TRUE(
            details.startsWith(QString::fromUtf8(c.words) + "\n\nMessaggio del database:\n"))
            << details.toStdString();
        EXPECT_TRUE(details.contains(c.server)) << details.toStdString();
    }
    // The cause column takes the room the table and the key leave.
    const QHeaderView* header = d.GridRefused->horizontalHeader();
    // The cause column takes whatever width the table and key columns leave, allowing 2 pixels.
    // The check is repeated after a resize to 1000 pixels to show that it stretches.
    EXPECT_GE(header->sectionSize(2), d.GridRefused->viewport()->width() - header->sectionSize(0) -
                                          header->sectionSize(1) - 2);
    d.resize(1000, 500);
    QApplication::processEvents();
    EXPECT_GE(header->sectionSize(2), d.GridRefused->viewport()->width() - header->sectionSize(0) -
                                          header->sectionSize(1) - 2);
    EXPECT_EQ(d.windowTitle(), "Riepilogo importazione pazienti");
    // No verification ran here, so the label omits the differences.
    EXPECT_EQ(d.LabelRefused->text(), "Righe rifiutate e note non convertite:");
}

// Each outcome sets the heading, its weight, an optional detail line, the title, the label over
// the refused grid and the header of the third tables column.
TEST(ImportSummaryDialog, HowTheRunEndedHeadsIt) {
    struct Case {
        const char* what;
        RunOutcome outcome;
        QString heading;
        bool bold;
        QString detail;
        const char* title;
        const char* refusedLabel;
        const char* storedHeader = "Importate"; // "Accettate" when the run was undone
    };
    // The error outcome lists the tables that never ran; they appear after the error text as "Non
    // eseguito: ...".
    RunOutcome error;
    error.error = "Impossibile aprire \"select * from clinica\":\nTable unknown\n-CLINICA";
    error.notRun = {"CLINICA", "CONTAB", "IMMAGINI", "Note", "Generatori"};
    RunOutcome refused;
    refused.refused = true;
    refused.error = "Il file di Quelvar contiene già dei dati:\n    ANAGRAFICA: 3 righe";
    refused.notRun = {"ANAGRAFICA"};
    // A cut-short trial keeps the error's text and list. It adds a sentence between them saying
    // that the target file stayed as it was.
    RunOutcome trialCutShort = error;
    trialCutShort.dryRun = true;
    trialCutShort.targetUnchanged = true;
    RunOutcome trial;
    trial.dryRun = true;
    RunOutcome stopped;
    // A stopped price-list run switches the title and the refused label to the price-list wording,
    // and its detail is only the tables not run.
    stopped.stopped = true;
    stopped.import = RunOutcome::Import::PriceLists;
    stopped.notRun = {"CODICI2", "CODICI_ORTO"};
    // The phrase counts one refused row and one patient without a chart, both taken from
    // LeftBehind.
    const QString leftBehind = "1 riga rifiutata, note non convertite per 1 paziente.";
    const Case cases[] = {
        {"came to its end leaving rows and notes behind", RunOutcome(),
         "Conversione File Pazienti terminata, ma non tutto è stato importato: " + leftBehind, true,
         QString(), "Riepilogo importazione pazienti", "Righe rifiutate e note non convertite:"},
        {"an error", error, "L'importazione si è fermata per un errore.", true,
         error.error + "\n\nNon eseguito: CLINICA, CONTAB, IMMAGINI, Note, Generatori",
         "Riepilogo importazione pazienti", "Righe rifiutate e note non convertite:"},
        {"refused before any write", refused, "L'importazione non è stata avviata.", true,
         refused.error, "Riepilogo importazione pazienti",
         "Righe rifiutate e note non convertite:"},
        {"a trial", trial,
         "Prova di importazione terminata: nessuna modifica è stata scritta nel file di "
         "Quelvar.\nUn'importazione vera lascerebbe indietro: " +
             leftBehind,
         true, QString(), "Riepilogo importazione pazienti",
         "Righe rifiutate e note non convertite:", "Accettate"},
        {"a trial cut short", trialCutShort,
         "Prova di importazione: nessuna modifica è stata scritta nel file di Quelvar.\n"
         "L'importazione si è fermata per un errore.",
         true,
         error.error + "\n\nIl file di Quelvar è rimasto com'era.\n\nNon eseguito: CLINICA, "
                       "CONTAB, IMMAGINI, Note, Generatori",
         "Riepilogo importazione pazienti", "Righe rifiutate e note non convertite:", "Accettate"},
        {"a stop", stopped, "L'importazione è stata interrotta dall'operatore.", true,
         "Non eseguito: CODICI2, CODICI_ORTO", "Riepilogo importazione prezziari",
         "Righe di prezziario rifiutate:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportSummary summary = LeftBehind();
        // The final message is set, but the heading for a run that left rows behind is built from
        // the counts instead.
        summary.finalMessage = "Conversione terminata";
        TImportSummaryDlg d(summary, c.outcome, std::make_shared<ScriptedUiPrompts>(), nullptr);
        // The dialog is shown so that isVisible reflects whether the error label is displayed.
        d.show();
        EXPECT_EQ(d.LabelOutcome->text(), c.heading);
        EXPECT_EQ(d.LabelOutcome->font().bold(), c.bold);
        EXPECT_EQ(d.LabelError->isVisible(), !c.detail.isEmpty());
        EXPECT_EQ(d.LabelError->text(), c.detail);
        EXPECT_EQ(d.windowTitle(), c.title);
        EXPECT_EQ(d.LabelRefused->text(), c.refusedLabel);
        EXPECT_EQ(d.GridTables->horizontalHeaderItem(2)->text(), c.storedHeader);
    }
}

TEST(ImportProgress, TheStepOfHowManyItsRowsThePaceAndTheTimeLeft) {
    struct Report {
        const char* table;
        qint64 done, total;
        const char* step;
        const char* rows;
    };
    struct Case {
        bool notes;
        bool verify;
        std::vector<Report> reports;
    };
    // With notes there are seven steps, without notes six, and verify adds an eighth. When the
    // step just before the generators reports all its rows, the label moves on to the generators
    // with an empty rows line. IMMAGINI at 2 of 2 stays where it is, because the notes still
    // follow it. A total of 0 shows the count alone, as "Righe 0".
    const Case cases[] = {
        {true,
         false,
         {{"ANAGRAFICA", 0, 10, "Passo 1 di 7: ANAGRAFICA", "Righe 0 di 10"},
          {"CARTELLE", 4, 8, "Passo 2 di 7: CARTELLE", "Righe 4 di 8"},
          {"IMMAGINI", 2, 2, "Passo 5 di 7: IMMAGINI", "Righe 2 di 2"},
          {"note", 3, 12, "Passo 6 di 7: Note", "Righe 3 di 12"},
          // The generators report nothing: their turn shows when the notes end.
          {"note", 12, 12, "Passo 7 di 7: Generatori", ""}}},
        {false,
         false,
         {{"CONTAB", 0, 0, "Passo 4 di 6: CONTAB", "Righe 0"},
          {"IMMAGINI", 7, 7, "Passo 6 di 6: Generatori", ""}}},
        // The comparison afterwards tells each table it compares, its size unknown.
        {true,
         true,
         {{"note", 12, 12, "Passo 7 di 8: Generatori", ""},
          {"verifica CLINICA", 40, 0, "Passo 8 di 8: Verifica CLINICA", "Righe 40"}}},
    };
    for (const Case& c : cases) {
        TImportProgressDlg d(nullptr, ImportSteps::PatientFile(c.notes, c.verify));
        for (const Report& r : c.reports) {
            SCOPED_TRACE(std::string(r.table) + " " + std::to_string(r.done));
            d.SetProgress(r.table, r.done, r.total);
            EXPECT_EQ(d.LabelTable->text(), r.step);
            EXPECT_EQ(d.LabelRows->text(), r.rows);
        }
    }

    // Price lists have three steps, and CODICI2 is the second.
    TImportProgressDlg d(nullptr, ImportSteps::PriceLists());
    d.SetProgress("CODICI2", 0, 100'000);
    EXPECT_EQ(d.LabelTable->text(), "Passo 2 di 3: CODICI2");
    // The first report has no elapsed time yet, so no rate is shown.
    EXPECT_TRUE(d.LabelRate->text().isEmpty());
    QTest::qWait(200);
    d.SetProgress("CODICI2", 2'000, 100'000);
    // The rate is rows so far over the step's time; the rest at that pace.
    const QRegularExpressionMatch m =
        QRegularExpression("^(\\d+) righe/s, tempo rimanente (\\d+):(\\d\\d)$")
            .match(d.LabelRate->text().remove(QRegularExpression("[.,](?=\\d{3})")));
    ASSERT_TRUE(m.hasMatch()) << d.LabelRate->text().toStdString();
    const double rate = m.captured(1).toDouble();
    // 2,000 rows in at least 0.2 s give at most 10,000 rows per second. The lower bound allows the
    // wait to stretch to two seconds.
    EXPECT_GT(rate, 1'000);
    EXPECT_LT(rate, 10'001);
    const double left = m.captured(2).toInt() * 60 + m.captured(3).toInt();
    // The time left is the 98,000 remaining rows at that rate, checked to within a second.
    EXPECT_NEAR(left, 98'000 / rate, 1.0);
}

TEST(ImportProgress, TheStopButtonHoldsTheRunAsksThenStopsOnceOrResumes) {
    struct Case {
        bool yes;
        bool saving; // the run had begun saving when held
        const char* question;
        const char* label;
    };
    const Case cases[] = {
        {false, false, "Interrompere l'importazione?", "Passo 3 di 7: CLINICA"},
        {true, false, "Interrompere l'importazione?", "Interruzione in corso..."},
        {true, true, "I dati sono già salvati nel file di Quelvar: resta solo la verifica.",
         "Interruzione della verifica in corso..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto prompts = std::make_shared<ScriptedUiPrompts>();
        // The first question gets the case's answer. After a "No" the button stays enabled, so the
        // second click asks again and gets "No" once more.
        prompts->warningAnswers = {c.yes, false};
        int holds = 0, resumes = 0, stops = 0;
        bool heldWhileAsked = false;
        // The run counts as held while asked when more holds than resumes have happened by the
        // time the question is open.
        prompts->whileAsking = [&](const QString&) { heldWhileAsked = holds > resumes; };
        // The controls are, in order: hold, which returns whether saving had begun; resume; and
        // stop.
        TImportProgressDlg d(nullptr, ImportSteps::PatientFile(true, false), prompts,
                             RunStopControls{[&] {
                                                 ++holds;
                                                 return c.saving;
                                             },
                                             [&] { ++resumes; }, [&] { ++stops; }});
        d.SetProgress("CLINICA", 5, 50);
        EXPECT_EQ(d.ButtonStop->text(), "&Interrompi");

        d.ButtonStop->click();
        d.ButtonStop->click(); // disabled once asked

        EXPECT_TRUE(heldWhileAsked);
        EXPECT_TRUE(prompts->warnings.value(0).startsWith(c.question))
            << prompts->warnings.value(0).toStdString();
        EXPECT_EQ(stops, c.yes ? 1 : 0);
        EXPECT_EQ(prompts->warnings.size(), c.yes ? 1 : 2);
        // Each "No" resumes the held run, so two refusals give two resumes. A "Yes" resumes
        // nothing.
        EXPECT_EQ(resumes, c.yes ? 0 : 2);
        EXPECT_EQ(d.stopAsked(), c.yes);
        // Stopping after saving began means only the verification is interrupted, which the label
        // says.
        EXPECT_EQ(d.stoppedAfterSaving(), c.yes && c.saving);
        EXPECT_EQ(d.ButtonStop->isEnabled(), !c.yes);
        EXPECT_EQ(d.LabelTable->text(), c.label);
    }
    // Without stop controls the button is hidden.
    TImportProgressDlg without(nullptr, ImportSteps::PriceLists());
    EXPECT_TRUE(without.ButtonStop->isHidden());
}

// A run that ends while the operator is asked leaves its dialog open until
// the answer, which then stops nothing.
TEST(ImportProgress, ARunThatEndsWhileAskedClosesAfterTheAnswer) {
    // Finish is called from inside the question. The dialog must stay open until the answer, and
    // then close. The "Yes" that follows stops nothing: it resumes the held run once and leaves
    // stopAsked false.
    auto prompts = std::make_shared<ScriptedUiPrompts>();
    prompts->warningAnswers = {true};
    int stops = 0, resumes = 0;
    TImportProgressDlg d(
        nullptr, ImportSteps::PriceLists(), prompts,
        RunStopControls{[] { return false; }, [&] { ++resumes; }, [&] { ++stops; }});
    d.show();
    bool visibleAfterFinish = false;
    prompts->whileAsking = [&](const QString&) {
        d.Finish();
        visibleAfterFinish = d.isVisible();
    };
    d.ButtonStop->click();
    EXPECT_TRUE(visibleAfterFinish);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(d.stopAsked());
}

// Told to stop without asking (a stop signal came), the dialog stops the run
// as "Sì" would, once: with no question asked, or, while the real question
// is open, by closing it; the held run is never resumed.
TEST(ImportProgress, AStopWithoutAskingStopsAsYesAndClosesAnOpenQuestion) {
    struct Case {
        const char* name;
        bool questionOpen;
        bool saving; // the run had begun saving when held
        const char* label;
    };
    const Case cases[] = {
        {"no question", false, false, "Interruzione in corso..."},
        {"question open", true, false, "Interruzione in corso..."},
        {"question open while saving", true, true, "Interruzione della verifica in corso..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int holds = 0, resumes = 0, stops = 0;
        TImportProgressDlg d(nullptr, ImportSteps::PatientFile(true, false),
                             std::make_shared<QtUiPrompts>(),
                             RunStopControls{[&] {
                                                 ++holds;
                                                 return c.saving;
                                             },
                                             [&] { ++resumes; }, [&] { ++stops; }});
        d.SetProgress("CLINICA", 5, 50);
        d.show();
        if (c.questionOpen) {
            // When the real message box opens, StopWithoutAsking is called from within it, which
            // closes the question and stops the run.
            qvtest::ModalWatch<QMessageBox> question(
                {[&](QMessageBox&) { d.StopWithoutAsking(); }});
            d.ButtonStop->click();
            EXPECT_EQ(question.shown(), 1);
        } else {
            d.StopWithoutAsking();
        }
        // A second call changes nothing, so holds and stops stay at one.
        d.StopWithoutAsking();

        EXPECT_EQ(holds, 1);
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(resumes, 0);
        EXPECT_TRUE(d.stopAsked());
        EXPECT_EQ(d.stoppedAfterSaving(), c.saving);
        EXPECT_FALSE(d.ButtonStop->isEnabled());
        EXPECT_EQ(d.LabelTable->text(), c.label);
    }
}

// The run stands still while the operator reads the stop question: after
// "No" the pace counts only the time the run worked.
TEST(ImportProgress, TheTimeSpentAskingIsNoWorkForThePace) {
    auto prompts = std::make_shared<ScriptedUiPrompts>();
    prompts->warningAnswers = {false};
    // The question keeps the run held for three seconds before it is answered "No".
    prompts->whileAsking = [](const QString&) { QTest::qSleep(3000); };
    TImportProgressDlg d(nullptr, ImportSteps::PatientFile(true, false), prompts,
                         RunStopControls{[] { return false; }, [] {}, [] {}});
    d.SetProgress("CLINICA", 0, 1'000'000);
    QTest::qWait(200);
    d.ButtonStop->click();
    // After 0.2 s of work and three seconds of asking, 1,000 of 1,000,000 rows are done.
    d.SetProgress("CLINICA", 1'000, 1'000'000);
    const QRegularExpressionMatch m =
        QRegularExpression("tempo rimanente (?:(\\d+):)?(\\d+):(\\d\\d)$")
            .match(d.LabelRate->text());
    ASSERT_TRUE(m.hasMatch()) << d.LabelRate->text().toStdString();
    // A fifth of a second of work for a thousandth of the rows: some 200
    // seconds left; the three seconds asked counted as work, over 3,000.
    const int left =
        m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
    // The time may carry an hours field, which the pattern accepts. The 2,000-second bound falls
    // between the 200 seconds that real work predicts and the over 3,000 that counting the
    // question would give.
    EXPECT_LT(left, 2'000) << d.LabelRate->text().toStdString();
}

// The box and the summary open with what arrived: the import's own words
// only when everything did, otherwise what did not, with the counts.
TEST(ImportSummaryDialog, TheFirstLineIsInProportionToWhatArrived) {
    struct Case {
        const char* what;
        RunOutcome::Import import;
        int refused;
        QList<std::int64_t> withoutChart, notInTarget;
        int differences;
        QString heading;
    };
    const Case cases[] = {
        {"everything arrived",
         RunOutcome::Import::PatientFile,
         0,
         {},
         {},
         0,
         "Conversione File Pazienti terminata con successo."},
        {"rows and notes left",
         RunOutcome::Import::PatientFile,
         2,
         {3},
         {4, 5},
         0,
         "Conversione File Pazienti terminata, ma non tutto è stato importato: 2 righe "
         "rifiutate, note non convertite per 3 pazienti."},
        {"a difference found",
         RunOutcome::Import::PatientFile,
         0,
         {},
         {},
         1,
         "Conversione File Pazienti terminata, ma non tutto è stato importato: 1 differenza "
         "trovata dalla verifica."},
        {"price lists",
         RunOutcome::Import::PriceLists,
         52,
         {},
         {},
         0,
         "Importazione Prestazioni terminata, ma non tutto è stato importato: 52 righe "
         "rifiutate."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportSummary summary;
        // The import's own words are set for each kind, yet they head the box only when nothing
        // was left behind.
        summary.finalMessage = c.import == RunOutcome::Import::PatientFile
                                   ? "Conversione File Pazienti terminata con successo."
                                   : "Importazione Prestazioni terminata con successo";
        // The refused rows carry only a table and a key; the heading needs nothing but their
        // count.
        for (int i = 0; i < c.refused; ++i) {
            migration::RefusedRow row;
            row.table = "CODICI";
            row.key = {{"ID_COD", QString::number(i)}};
            summary.refused << row;
        }
        // One patient without a chart and two whose patient is missing from the target add up to
        // "note non convertite per 3 pazienti".
        summary.notesWithoutChart = c.withoutChart;
        summary.notesPatientNotInTarget = c.notInTarget;
        if (c.differences) {
            summary.verification.emplace();
            migration::RowDifference extra;
            extra.table = "CLINICA";
            extra.kind = migration::RowDifference::Kind::Extra;
            summary.verification->differences = {extra};
        }
        RunOutcome outcome;
        outcome.import = c.import;

        TImportSummaryDlg d(summary, outcome, std::make_shared<ScriptedUiPrompts>(), nullptr);

        EXPECT_EQ(d.LabelOutcome->text(), c.heading);
        // The heading is bold exactly when it reports something left behind, which is when it
        // contains ", ma ".
        EXPECT_EQ(d.LabelOutcome->font().bold(), c.heading.contains(", ma "));
    }
}

// The comparison's numbers are grouped as the tables' are.
TEST(ImportSummaryDialog, TheComparisonLineGroupsItsNumbers) {
    const QLocale before;
    // The default locale is switched to Italian only while the dialog is built, since the numbers
    // are formatted then. 252047 is grouped as "252.047".
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    migration::ComparisonResult result;
    migration::TableComparison clinica;
    clinica.table = "CLINICA";
    clinica.carried = 252'047;
    clinica.identical = 251'000;
    clinica.missing = 1'047;
    clinica.refused = 1'047;
    result.tables = {clinica};
    ImportSummary summary;
    summary.verification = result;
    TImportSummaryDlg d(summary, RunOutcome(), std::make_shared<ScriptedUiPrompts>(), nullptr);
    // The locale is restored right after construction so that later tests are not affected.
    QLocale::setDefault(before);
    EXPECT_TRUE(d.LabelSummary->text().contains(
        "Verifica: 251.000 righe su 252.047 presenti e identiche; 1.047 mancanti, rifiutate "
        "dall'importazione"))
        << d.LabelSummary->text().toStdString();
}

// A trial's progress says it is one and counts only its own steps.
TEST(ImportProgress, ATrialSaysSoAndCountsItsOwnSteps) {
    // A trial keeps seven steps, with CLINICA as the third. A completed "note" report moves on to
    // the generators.
    TImportProgressDlg d(nullptr, ImportSteps::PatientTrial(true));
    EXPECT_EQ(d.windowTitle(), "Prova di importazione in corso");
    EXPECT_FALSE(d.LabelTrial->isHidden());
    EXPECT_EQ(d.LabelTrial->text(), "Prova: nessuna modifica sarà scritta nel file di Quelvar.");
    d.SetProgress("CLINICA", 1, 2);
    EXPECT_EQ(d.LabelTable->text(), "Passo 3 di 7: CLINICA");
    d.SetProgress("note", 4, 4);
    EXPECT_EQ(d.LabelTable->text(), "Passo 7 di 7: Generatori");
    // A real import hides the trial label and uses its own title.
    TImportProgressDlg real(nullptr, ImportSteps::PatientFile(true, true));
    EXPECT_EQ(real.windowTitle(), "Importazione in corso");
    EXPECT_TRUE(real.LabelTrial->isHidden());
}

// Where no program shows folders or PDF files, the buttons say where the
// files are, on a line of their own, and what to do.
TEST(ImportSummaryDialog, AFolderThatCannotBeShownIsNamed) {
    // When nothing can open the folder or the PDF, each button warns instead. The first names the
    // report's folder, the part of the path before the file name, and the second names the
    // certificate's full path.
    auto prompts = std::make_shared<ScriptedUiPrompts>();
    prompts->folderOpens = false;
    RunOutcome outcome;
    outcome.reportFile = "/tmp/rapporti/2026-01-01_10-00-00_pazienti.json";
    outcome.certificateFile = "/tmp/rapporti/2026-01-01_10-00-00_pazienti.pdf";
    TImportSummaryDlg d(LeftBehind(), outcome, prompts, nullptr);
    d.ButtonOpenFolder->click();
    d.ButtonOpenCertificate->click();
    // Each click gives exactly one message, in button order, and both messages are warnings.
    ASSERT_EQ(prompts->messages.size(), 2);
    for (const QString& what : {"I rapporti sono nella cartella\n/tmp/rapporti\n",
                                "Aprirla a mano con il gestore dei file", "xdg-utils"})
        EXPECT_TRUE(prompts->messages[0].contains(what)) << prompts->messages[0].toStdString();
    for (const QString& what :
         {"Il verbale è il file\n/tmp/rapporti/2026-01-01_10-00-00_pazienti.pdf\n",
          "Aprirlo a mano con un lettore di PDF", "xdg-utils"})
        EXPECT_TRUE(prompts->messages[1].contains(what)) << prompts->messages[1].toStdString();
    EXPECT_EQ(prompts->kinds,
              (std::vector<MessageKind>{MessageKind::Warning, MessageKind::Warning}));
}

// Without refused rows the summary holds its texts together: no blank band
// between the counts and the report, whatever room the dialog is given at
// least.
TEST(ImportSummaryDialog, WithoutRefusalsNoBlankBand) {
    // With no refused rows the grid and the details are hidden. The report label must then sit
    // within 24 pixels below the refused label.
    const ItalianLanguage italian;
    ImportSummary s;
    s.tables = {{"ANAGRAFICA", 4, 4, 0}, {"CARTELLE", 2, 2, 0}};
    s.finalMessage = "Conversione File Pazienti terminata con successo.";
    RunOutcome outcome;
    outcome.reportFile = "/tmp/rapporti/r.json";
    TImportSummaryDlg d(s, outcome, std::make_shared<ScriptedUiPrompts>(), nullptr);
    d.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(d.GridRefused->isHidden());
    EXPECT_TRUE(d.MemoDetails->isHidden());
    const int above = d.LabelRefused->geometry().bottom();
    const int below = d.LabelReport->geometry().top();
    EXPECT_LT(below - above, 24) << "from " << above << " to " << below << " of " << d.height();
}
