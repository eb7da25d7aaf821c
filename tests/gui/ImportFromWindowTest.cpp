// SPDX-License-Identifier: Apache-2.0

#include "OpenFlowDriver.h"
#include "PracticeFiles.h"
#include "ScriptedUiPrompts.h"
#include "common/ProgramVersion.h"
#include "db/DateTimeFormat.h"
#include "gui/ImportProgressDlg.h"
#include "gui/ImportSummaryDlg.h"
#include "gui/OpenDatabaseDlg.h"
#include "migration/MigrationTestSupport.h"
#include "support/PdfText.h"
#include "support/TempFirebird.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

using qvtest::one;
using qvtest::OpenThroughDialog;
using qvtest::rows;

namespace {

// Flattens a table widget into one string per row, with its cells joined by '|'. Tests can then
// compare a whole summary row such as "ANAGRAFICA|4|3|1" at once. A grid with no rows gives an
// empty list.
QStringList GridRows(const QTableWidget* grid) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        // A cell with no item adds an empty string, so every row has the same number of '|'
        // separators and each column keeps its place.
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        // Joining with '|' means a cell whose own text holds a '|' cannot be told apart from two
        // cells; the expected rows in these tests contain none.
        out << cells.join('|');
    }
    return out;
}

// What the summary dialog showed.
struct SummarySeen {
    // ReadSummary fills this struct with brace initialization in field order. Reordering the
    // fields would send each dialog text into the wrong member without any compiler error. The
    // order is: tables grid, refused grid, outcome heading, whether the heading is bold, error
    // detail, report label, summary label.
    QStringList tables;
    QStringList refused;
    QString heading;
    bool bold = false;
    QString detail;
    QString report;
    QString label;
};

// Each test builds its own form and four temporary Firebird databases: source and target patient
// files, plus source and target configurations. It also gets a temporary folder for config.ini.
// Nothing is shared between tests except the global date and time formats, which TearDown resets.
struct WindowImport : ::testing::Test {
    // The form is built on this object, and the tests read what it records: messages with their
    // kinds, confirmations, warnings, wait-cursor changes, opened folders and documents. Before an
    // action, a test fills its answer queues (confirmAnswers, warningAnswers, saveAnswers) in the
    // order the form will ask.
    std::shared_ptr<ScriptedUiPrompts> prompts = std::make_shared<ScriptedUiPrompts>();
    qvtest::TempFirebird source;
    qvtest::TempFirebird target;
    qvtest::TempFirebird sourceConfig;
    qvtest::TempFirebird targetConfig;
    // config.ini is created here. The report tests expect the "rapporti" subfolder of this folder
    // to receive every run's .json report and .pdf certificate.
    QTemporaryDir folder;
    // Built in SetUp, after the date formats are set, so the form sees them from its start.
    std::unique_ptr<TForm1> form;

    // The order matters: formats first, then the form, then its ini path, then the database
    // contents. Every database is disconnected at the end.
    void SetUp() override {
        // A fixed date format keeps expected texts such as the note line "01/06/2023 ..."
        // independent of the machine's locale.
        db::DateTimeFormat::setDateFormat("dd/MM/yyyy");
        db::DateTimeFormat::setTimeFormat("HH:mm:ss");
        db::DateTimeFormat::setTimeSeparator(':');
        // The form asks and tells everything through prompts, which is how the tests below both
        // answer its questions and read its messages.
        form = std::make_unique<TForm1>(prompts);
        const QString ini = folder.filePath("config.ini");
        // Each call opens a new ConfigFile on the same path in the test's temporary folder. The
        // reports then land in that folder's "rapporti" subfolder.
        form->ConfigIni = [ini] { return std::make_unique<ConfigFile>(ini); };
        // Builds the sample schemas and rows that every expected count and text in this file is
        // derived from.
        qvtest::MakeSourcePatientFile(source.connection());
        qvtest::MakeTargetPatientFile(target.connection());
        qvtest::MakeSourceConfig(sourceConfig.connection());
        qvtest::MakeTargetConfig(targetConfig.connection());
        // A table another attachment has used cannot be dropped: the checks
        // below attach again when they read.
        for (qvtest::TempFirebird* file : {&source, &target, &sourceConfig, &targetConfig})
            file->connection().disconnect();
    }
    // Puts the global date and time formats back, so the next test or suite starts from the
    // defaults.
    void TearDown() override { db::DateTimeFormat::reset(); }

    // Opens the source and target patient files through the same dialogs an operator uses, then
    // clears the recorded prompts. Each test's expectations then count only what its own action
    // produced.
    void OpenPatientFiles() {
        OpenThroughDialog(*form, &TForm1::ActionChooseFilePdxExecute, {source.path()});
        OpenThroughDialog(*form, &TForm1::ActionChooseFileGdbExecute, {target.path()});
        // A failed ASSERT here returns from this helper only; gtest still marks the test failed,
        // and the test body goes on.
        ASSERT_TRUE(form->ActionAvvia->isEnabled());
        // Opening a file can itself post messages and set the wait cursor; clearing here keeps
        // those out of later EXPECT_EQs on whole lists.
        prompts->messages.clear();
        prompts->kinds.clear();
        prompts->waitCursor.clear();
    }
    // Does the same for the two configuration databases through ToolButton3Click (source) and
    // ToolButton6Click (target). It checks no enabled state, since the price-list start has no
    // action shown here to check.
    void OpenConfigs() {
        OpenThroughDialog(*form, &TForm1::ToolButton3Click, {sourceConfig.path()});
        OpenThroughDialog(*form, &TForm1::ToolButton6Click, {targetConfig.path()});
        prompts->messages.clear();
        prompts->kinds.clear();
        prompts->waitCursor.clear();
    }
    // Reads the summary dialog and closes it.
    qvtest::ModalWatch<TImportSummaryDlg>::Action ReadSummary(SummarySeen& seen) {
        // The lambda holds seen by reference, so the SummarySeen must live until the run that
        // shows the dialog has returned. Every test here declares it before the watch and the run.
        return [&seen](TImportSummaryDlg& d) {
            // The detail member comes from LabelError and label from LabelSummary. The bold flag
            // is read from the outcome label's font.
            seen = {GridRows(d.GridTables),        GridRows(d.GridRefused), d.LabelOutcome->text(),
                    d.LabelOutcome->font().bold(), d.LabelError->text(),    d.LabelReport->text(),
                    d.LabelSummary->text()};
            // Closing ends the summary dialog's modal loop; without it the action under test would
            // never return.
            d.ButtonClose->click();
        };
    }
    // One refused start: page names the case in SCOPED_TRACE, start is the form handler to call,
    // and says is the text the first message must begin with.
    struct PageRefusal {
        const char* page;
        // A pointer to a TForm1 member function, called as ((*form).*start)().
        qvtest::OpenFlow start;
        const char* says; // how the error begins
    };
    // Each run is refused before it begins, with an error; a price-list run
    // learns it from the import's own guard, so a summary may follow.
    void ExpectRefusedAtStart(std::initializer_list<PageRefusal> cases) {
        // The cases run one after another on the same form. The prompts are reset each time, but
        // the opened files stay as the test left them.
        for (const PageRefusal& c : cases) {
            SCOPED_TRACE(c.page);
            prompts->messages.clear();
            prompts->kinds.clear();
            // The confirmation is answered yes, so a refusal cannot come from the operator
            // cancelling; it must come from a guard.
            prompts->confirmAnswers = {true};
            // Any summary that does appear is closed at once. When none appears, the watch is
            // simply never used, so one watch fits every case.
            qvtest::ModalWatch<TImportSummaryDlg> summaries(
                {[](TImportSummaryDlg& d) { d.ButtonClose->click(); }});

            ((*form).*c.start)();

            // Only the first message is checked; a summary or later messages may follow it.
            ASSERT_GE(prompts->messages.size(), 1);
            EXPECT_TRUE(prompts->messages[0].startsWith(c.says))
                << prompts->messages[0].toStdString();
            // Every refusal must end with the sentence saying that the import was not started. The
            // prefix in says only tells the cases apart.
            EXPECT_TRUE(prompts->messages[0].endsWith("L'importazione non è stata avviata."));
            EXPECT_EQ(prompts->kinds[0], MessageKind::Error);
        }
    }
    // Returns a generator's current value as text. gen_id with a step of 0 reads the value without
    // moving it, so a test can call this before and after a run and compare.
    QString Generator(const QString& name) {
        // The name is pasted straight into the SQL; only fixed generator names are passed.
        return one(target.connection(),
                   QString("select gen_id(%1, 0) from rdb$database").arg(name));
    }
};

} // namespace

// Before a real import the operator learns which data has no place in the
// target: "No" leaves the target as it was, "Sì" imports, and the summary
// says what did not arrive.
TEST_F(WindowImport, DataWithNoPlaceInTheTargetIsAskedAboutFirst) {
    // SetUp left every database disconnected, so the test attaches again before it changes the
    // source schema.
    source.connection().connect();
    // PROFESSIONE exists only in the source and holds a value in exactly one row. The expected
    // count "righe con un valore: 1" follows from that single update.
    qvtest::run(source.connection(),
                {"alter table anagrafica add professione varchar(20)",
                 "update anagrafica set professione = 'Dentista' where codice_cliente = 1"});
    source.connection().disconnect();
    OpenPatientFiles();
    // The first run has the confirmation answered yes and the warning about unmapped data answered
    // no. The warning must list the column, and the target must keep 0 patients.
    prompts->confirmAnswers = {true};
    prompts->warningAnswers = {false};
    // Clicking the button, not calling the handler, also checks that the button is wired to the
    // patient import.
    form->Button1->click();
    // Exactly one warning: the question about data with no place in the target.
    ASSERT_EQ(prompts->warnings.size(), 1);
    EXPECT_TRUE(prompts->warnings[0].contains("ANAGRAFICA.PROFESSIONE (righe con un valore: 1)"))
        << prompts->warnings[0].toStdString();
    EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "0");

    // The second run answers yes to both questions, so the import goes ahead and a summary is
    // shown.
    prompts->confirmAnswers = {true};
    prompts->warningAnswers = {true};
    SummarySeen summary;
    // The summary is read and closed; without the watch, the modal dialog would block the click.
    qvtest::ModalWatch<TImportSummaryDlg> summaries({ReadSummary(summary)});
    form->Button1->click();
    // Three of the source's patients arrive; the fourth one read is refused, as the next test's
    // grid shows.
    EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "3");
    EXPECT_TRUE(summary.label.contains("ANAGRAFICA.PROFESSIONE (righe con un valore: 1)"))
        << summary.label.toStdString();
    // EMAIL is another source column the sample target lacks. The summary lists it even though the
    // warning was only checked for PROFESSIONE.
    EXPECT_TRUE(summary.label.contains("ANAGRAFICA.EMAIL")) << summary.label.toStdString();
}

TEST_F(WindowImport, PatientFileImportFromTheWindowThenItsSummary) {
    OpenPatientFiles();
    prompts->confirmAnswers = {true};
    SummarySeen summary;
    // The CSV of refused rows is written here by the summary's Save button.
    const QString csv = folder.filePath("rifiutate.csv");
    // The action reads the summary, then saves, then closes. saveAnswers must be set before the
    // Save click so that the save dialog receives this path.
    qvtest::ModalWatch<TImportSummaryDlg> summaries({[&](TImportSummaryDlg& d) {
        summary.tables = GridRows(d.GridTables);
        summary.refused = GridRows(d.GridRefused);
        summary.label = d.LabelSummary->text();
        summary.heading = d.LabelOutcome->text();
        summary.bold = d.LabelOutcome->font().bold();
        prompts->saveAnswers = {csv};
        d.ButtonSave->click();
        d.ButtonClose->click();
    }});

    form->Button1->click();

    // The question names both files below its own words.
    EXPECT_EQ(prompts->confirmations,
              QStringList{"Desideri avviare la conversione\n\nDa leggere, file di Kardelo: " +
                          source.path() + "\nDa scrivere, file di Quelvar: " + target.path()});
    // The wait cursor is set once and restored once; any other sequence means a nested or missing
    // restore.
    EXPECT_EQ(prompts->waitCursor, (std::vector<bool>{true, false}));
    // What did not arrive comes first, with a warning, not a success.
    ASSERT_GE(prompts->messages.size(), 1);
    EXPECT_EQ(prompts->messages[0],
              "Conversione File Pazienti terminata, ma non tutto è stato importato: 1 riga "
              "rifiutata, note non convertite per 1 paziente.\nL'elenco è nel riepilogo.");
    EXPECT_EQ(prompts->kinds[0], MessageKind::Warning);

    // The target file holds what the source gave, corrected.
    EXPECT_EQ(
        rows(target.connection(), "select codice_cliente, cognome from anagrafica order by 1"),
        QStringList({"1|Rossi", "2|Bianchi", "3|Verdi"}));
    // CARTELLE keeps all three charts. The mod_sconto values 0 and 5 are the ones checked after
    // conversion.
    EXPECT_EQ(
        rows(target.connection(), "select numero_cartella, mod_sconto from cartelle order by 1"),
        QStringList({"10|0", "11|5", "20|0"}));
    // The fatto values come out as 0 and 1, one per treatment row.
    EXPECT_EQ(rows(target.connection(), "select autoid, fatto from clinica order by 1"),
              QStringList({"100|0", "101|1"}));
    EXPECT_EQ(one(target.connection(), "select pagato from contab"), "1");
    // A single image row with its autoid and file name.
    EXPECT_EQ(one(target.connection(), "select autoid, file from immagini"), "1|a.jpg");
    // The note went to the latest chart, its time written with the window's '.'.
    EXPECT_EQ(
        one(target.connection(), "select note_cliniche from cartelle where numero_cartella = 11"),
        "Diario X\r\n01/06/2023 14.30.05 Prima nota\r\n");
    // Chart 10 keeps its diary untouched; only one chart per patient receives the converted note.
    EXPECT_EQ(
        one(target.connection(), "select note_cliniche from cartelle where numero_cartella = 10"),
        "Vecchio diario");
    // Generators are moved to the highest imported keys: cod_an_gen equals the highest
    // codice_cliente, 3, and cod_clin_gen the highest clinica autoid, 101.
    EXPECT_EQ(Generator("cod_an_gen"), "3");
    EXPECT_EQ(Generator("cod_clin_gen"), "101");
    EXPECT_EQ(Generator("doc_id_gen"), "7");
    // After a run with refusals the start action is enabled again, so the operator can run once
    // more.
    EXPECT_TRUE(form->ActionAvvia->isEnabled());

    // The refused patient and the notes without a chart are shown and saved.
    ASSERT_EQ(summaries.shown(), 1);
    // The summary heading repeats the message without its last line, which points to the summary.
    EXPECT_EQ(summary.heading, "Conversione File Pazienti terminata, ma non tutto è stato "
                               "importato: 1 riga rifiutata, note non convertite per 1 paziente.");
    EXPECT_TRUE(summary.bold);
    // Each row reads table|three counts. For ANAGRAFICA, 4 = 3 written + 1 refused, matching the 3
    // patients in the target and the single refused row.
    EXPECT_EQ(summary.tables, QStringList({"ANAGRAFICA|4|3|1", "CARTELLE|3|3|0", "CLINICA|2|2|0",
                                           "CONTAB|1|1|0", "IMMAGINI|1|1|0"}));
    // The target compared with the source after the import: all there but
    // the refused patient.
    EXPECT_TRUE(summary.label.contains("Verifica: 10 righe su 11 presenti e identiche; 1 "
                                       "mancanti, rifiutate dall'importazione"))
        << summary.label.toStdString();
    // Two refused rows: the patient whose surname is too long (28 characters for a 20-character
    // column), and the notes of patient 3, which had no chart.
    ASSERT_EQ(summary.refused.size(), 2);
    EXPECT_TRUE(summary.refused[0].startsWith("ANAGRAFICA|CODICE_CLIENTE=4|"))
        << summary.refused[0].toStdString();
    EXPECT_TRUE(summary.refused[0].endsWith("|COGNOME: 28 caratteri, la colonna ne accetta 20"))
        << summary.refused[0].toStdString();
    // Notes are reported under the lower-case name "note" and keyed by patient, not by a table
    // row.
    EXPECT_EQ(summary.refused[1],
              "note|CODICE_CLIENTE=3|Il paziente non ha cartelle: note non convertite");
    // The CSV uses ';' where the grid's cells were joined by '|'. The checks only look for the
    // table and key prefix of each row.
    QFile saved(csv);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file is read as UTF-8, so accented text in the reasons compares correctly.
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(text.contains("ANAGRAFICA;CODICE_CLIENTE=4;")) << text.toStdString();
    EXPECT_TRUE(text.contains("note;CODICE_CLIENTE=3;")) << text.toStdString();
    // Saving adds a last message with the CSV path, after the run's outcome message at index 0.
    EXPECT_EQ(prompts->messages.last(), "Elenco salvato nel file " + csv);
}

// A source without patients: the window says there was nothing to move,
// not that the conversion succeeded; its trial the same.
TEST_F(WindowImport, ASourceWithoutPatientsSaysThereIsNothingToMove) {
    // Every patient-related table in the source is emptied, leaving the schema in place.
    qvtest::run(source.connection(),
                {"delete from note", "delete from immagini", "delete from contab",
                 "delete from clinica", "delete from cartelle", "delete from anagrafica"});
    // This disconnect is needed before the form can open the source.
    source.connection().disconnect();
    OpenPatientFiles();
    // The shared tail that both the trial and the real run must report.
    const QString nothing = "nessun paziente nel file di origine: niente da importare";
    // The trial runs first and the real run second, on the same opened files; neither writes
    // anything.
    for (const bool trial : {true, false}) {
        SCOPED_TRACE(trial);
        prompts->messages.clear();
        prompts->kinds.clear();
        // The real run asks for confirmation; the trial ignores the answer, since it asks nothing.
        prompts->confirmAnswers = {true};
        // Closes a summary if one is shown; the test does not require one.
        qvtest::ModalWatch<TImportSummaryDlg> summaries(
            {[](TImportSummaryDlg& d) { d.ButtonClose->click(); }});
        // The trial is started by its handler and the real run by its button; both routes are
        // checked elsewhere too.
        if (trial)
            form->ActionProvaExecute();
        else
            form->Button1->click();
        ASSERT_GE(prompts->messages.size(), 1);
        // The trial message is its own first line plus "\n" plus the shared text; the real run's
        // message is the shared text alone.
        EXPECT_EQ(prompts->messages[0],
                  trial ? "Prova di importazione terminata: nessuna modifica è stata scritta nel "
                          "file di Quelvar.\n" +
                              nothing
                        : nothing);
        // An empty source is reported as an outcome, not as an error or a warning.
        EXPECT_EQ(prompts->kinds[0], MessageKind::Outcome);
    }
}

// The window opens, checks and imports files whose path is over 255 bytes,
// accented: nothing of its own cuts or converts the name.
TEST_F(WindowImport, FilesInADeepAccentedFolderOpenAndImport) {
    // Three folders of 110 characters each already pass 330 characters before the temp path is
    // counted. The last folder adds 'à' and 'è', two bytes each in UTF-8.
    const QString deep = folder.filePath(QString(110, 'a') + '/' + QString(110, 'b') + '/' +
                                         QString(110, 'c') + "/Archivio à è");
    // mkpath creates every level at once. Failing here means the file system refused the path, not
    // the form.
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString sourceFile = deep + "/kardelo.fdb";
    const QString targetFile = deep + "/quelvar.fdb";
    // The files are copied as SetUp built them, so the expected counts match the other tests.
    ASSERT_TRUE(QFile::copy(source.path(), sourceFile));
    ASSERT_TRUE(QFile::copy(target.path(), targetFile));
    // The long paths are given to the same open dialogs used for the usual files.
    OpenThroughDialog(*form, &TForm1::ActionChooseFilePdxExecute, {sourceFile});
    OpenThroughDialog(*form, &TForm1::ActionChooseFileGdbExecute, {targetFile});
    // The messages are printed on failure, so a refusal from opening the files is visible.
    ASSERT_TRUE(form->ActionAvvia->isEnabled()) << prompts->messages.join('\n').toStdString();
    prompts->messages.clear();
    prompts->confirmAnswers = {true};
    SummarySeen summary;
    qvtest::ModalWatch<TImportSummaryDlg> summaries({ReadSummary(summary)});

    // Calls the handler directly instead of clicking the button.
    form->ActionAvviaExecute();

    // value(0) yields an empty string when there is no message, so the check fails instead of
    // crashing.
    EXPECT_TRUE(prompts->messages.value(0).startsWith("Conversione File Pazienti terminata"))
        << prompts->messages.value(0).toStdString();
    // The same 10 of 11 comparison as the short-path run, so nothing was lost to the path.
    EXPECT_TRUE(summary.label.contains("Verifica: 10 righe su 11 presenti e identiche"))
        << summary.label.toStdString();
    // The form's target attachment is closed before a second connection opens the same file.
    form->IBDatabaseFile.disconnect();
    // A new connection is built from the long path, in the driver's key=value form with CRLF
    // separators.
    db::Connection imported(
        QStringLiteral("DriverID=FB\r\nDatabase=%1\r\nuser_name=SYSDBA").arg(targetFile));
    EXPECT_EQ(one(imported, "select count(*) from anagrafica"), "3");
}

TEST_F(WindowImport, UntickedNotesLeaveEveryDiaryAlone) {
    OpenPatientFiles();
    // Notes unticked: the run must neither convert diaries nor report patients whose notes found
    // no chart.
    form->CBNote->setChecked(false);
    prompts->confirmAnswers = {true};
    SummarySeen summary;
    qvtest::ModalWatch<TImportSummaryDlg> summaries({ReadSummary(summary)});

    form->ActionAvviaExecute();

    // Only the refused patient is left behind: the notes were not asked for.
    EXPECT_EQ(prompts->messages.value(0),
              "Conversione File Pazienti terminata, ma non tutto è stato importato: 1 riga "
              "rifiutata.\nL'elenco è nel riepilogo.");
    // Chart 11 keeps "Diario X" without the appended note, and chart 20 stays null, as in the
    // target before the run.
    EXPECT_EQ(
        rows(target.connection(), "select note_cliniche from cartelle order by numero_cartella"),
        QStringList({"Vecchio diario", "Diario X", "<null>"}));
    // Patients are still imported with notes off, and the patient generator still follows them.
    EXPECT_EQ(Generator("cod_an_gen"), "3");
    // Only the refused patient is left to tell: no notes were looked at.
    EXPECT_EQ(summary.refused.size(), 1);
}

TEST_F(WindowImport, PriceListImportFromTheWindow) {
    OpenConfigs();
    prompts->confirmAnswers = {true};
    SummarySeen summary;
    qvtest::ModalWatch<TImportSummaryDlg> summaries({ReadSummary(summary)});

    // The button click goes to the price-list import, the second page's start.
    form->Button2->click();

    // The question names both configuration paths on their own lines below its first sentence.
    EXPECT_EQ(prompts->confirmations,
              QStringList{"Desideri avviare l'importazione dei prezziari\n\nDa leggere, "
                          "configurazione di Kardelo: " +
                          sourceConfig.path() +
                          "\nDa sostituire, configurazione di Quelvar: " + targetConfig.path()});
    // Everything arrived: the import's own words, as an outcome.
    EXPECT_EQ(prompts->messages, QStringList{"Importazione Prestazioni terminata con successo"});
    // A price-list run where everything arrived gives exactly one message, of kind Outcome.
    EXPECT_EQ(prompts->kinds, std::vector<MessageKind>{MessageKind::Outcome});
    // One wait-cursor set and one restore, as for the patient import.
    EXPECT_EQ(prompts->waitCursor, (std::vector<bool>{true, false}));
    // The summary follows every run, here with nothing refused.
    EXPECT_EQ(summaries.shown(), 1);
    // Three price lists, one grid row each; CODICI_ORTO is listed even with 0 rows.
    EXPECT_EQ(summary.tables, QStringList({"CODICI|2|2|0", "CODICI2|1|1|0", "CODICI_ORTO|0|0|0"}));
    EXPECT_TRUE(summary.refused.isEmpty());
    // The old table is replaced; PREZZOTOT follows PREZZO; a null CONVENZIONE arrives as "0".
    EXPECT_EQ(
        rows(targetConfig.connection(),
             "select terapia, progressivo, id_cod, descrizione, prezzo, prezzotot,"
             " convenzione from codici order by id_cod"),
        QStringList({"CONS|0|1|Visita|40.0000|40.0000|0", "CONS|1|2|Igiene|70.5000|70.5000|1"}));
    // CODICI2 carries its single row, with PREZZOTOT taken from PREZZO.
    EXPECT_EQ(rows(targetConfig.connection(), "select terapia, prezzotot from codici2"),
              QStringList({"ORT|1200.0000"}));
    // An empty source list leaves an empty list in the target.
    EXPECT_EQ(one(targetConfig.connection(), "select count(*) from codici_orto"), "0");
    // After the run the source configuration is closed and the target one is kept open.
    EXPECT_FALSE(form->IBDatabaseCfgKD.connected());
    EXPECT_TRUE(form->IBDatabaseConfigQV.connected());
}

TEST_F(WindowImport, CancelOnTheConfirmationChangesNothing) {
    OpenPatientFiles();
    OpenConfigs();
    // A question prefix and the handler expected to ask it.
    struct Row {
        const char* question;
        qvtest::OpenFlow start;
    };
    // Both pages are covered with the same cancel check.
    const Row rowsToCancel[] = {
        {"Desideri avviare la conversione", &TForm1::ActionAvviaExecute},
        {"Desideri avviare l'importazione dei prezziari", &TForm1::Button2Click},
    };
    // The source configuration is closed first, so the last check shows that cancelling does not
    // reopen it.
    form->IBDatabaseCfgKD.disconnect();
    for (const Row& row : rowsToCancel) {
        SCOPED_TRACE(row.question);
        prompts->confirmations.clear();
        // The confirmation is answered no; nothing after it may run.
        prompts->confirmAnswers = {false};
        // With no actions, the watch only counts progress dialogs; the count must stay 0.
        qvtest::ModalWatch<TImportProgressDlg> progress;

        ((*form).*row.start)();

        // The form asks exactly once per start.
        ASSERT_EQ(prompts->confirmations.size(), 1);
        EXPECT_TRUE(prompts->confirmations[0].startsWith(row.question));
        EXPECT_EQ(progress.shown(), 0);
    }
    // Cancelling adds no message and never sets the wait cursor.
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_TRUE(prompts->waitCursor.empty());
    // The target patients and the old price list are untouched.
    EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "0");
    EXPECT_EQ(one(targetConfig.connection(), "select terapia from codici"), "OLD");
    EXPECT_FALSE(form->IBDatabaseCfgKD.connected());
}

TEST_F(WindowImport, AFaultyTargetIsRefusedOrCutShortAndLeftAsItWas) {
    // heading is null when no summary may follow, as for a refusal before the run. For such a
    // case, detailEnd must end the message; otherwise it must end the summary's detail. tables is
    // the grid expected after a stop.
    struct Case {
        const char* what;
        QStringList fault;
        const char* heading;
        QString messageStart;
        QString detailEnd;
        QStringList tables;
    };
    // The first case fails a schema check; the second case fails mid-copy, when the trigger raises
    // an exception on the first CLINICA insert.
    const Case cases[] = {
        // Refused by the window's own checks, before the progress window:
        // no summary follows.
        {"a table missing: refused before any write",
         {"drop table clinica"},
         nullptr,
         "Il file aperto come destinazione non è un file pazienti di Quelvar: mancano tabella "
         "CLINICA",
         "L'importazione non è stata avviata.",
         {}},
        {"an error while copying: the run stops, nothing stays",
         {"create exception guasto 'Disco guasto'",
          "create trigger clinica_guasta for clinica before insert as begin exception guasto; "
          "end"},
         "L'importazione si è fermata per un errore.",
         "Impossibile scrivere in CLINICA:",
         "\n\nIl file di Quelvar è rimasto com'era.\n\nNon eseguito: CONTAB, IMMAGINI, Note, "
         "Generatori, Verifica",
         {"ANAGRAFICA|4|3|1", "CARTELLE|3|3|0", "CLINICA (interrotta)|0|0|0"}},
    };
    // Each case opens a fresh target built for that case; the fixture's target is never used here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh database per case, so the first case's dropped table does not reach the second.
        qvtest::TempFirebird faulty;
        qvtest::MakeTargetPatientFile(faulty.connection());
        // Applies this case's damage to the target before the form opens it.
        qvtest::run(faulty.connection(), c.fault);
        // Two generators are recorded before the run; after a stopped run they must be back at
        // these values.
        const QString generators = "select gen_id(cod_an_gen, 0), gen_id(img_id_gen, 0) from "
                                   "rdb$database";
        // The value is read while the test's connection is still attached; it is closed on the
        // next line, before the form opens the file.
        const QString generatorsBefore = one(faulty.connection(), generators);
        faulty.connection().disconnect();
        OpenThroughDialog(*form, &TForm1::ActionChooseFilePdxExecute, {source.path()});
        OpenThroughDialog(*form, &TForm1::ActionChooseFileGdbExecute, {faulty.path()});
        prompts->messages.clear();
        prompts->kinds.clear();
        // Confirming yes makes sure the stop comes from the fault, not from a cancel.
        prompts->confirmAnswers = {true};
        SummarySeen summary;
        // An action is given only when a summary is expected, since the first case must show none.
        qvtest::ModalWatch<TImportSummaryDlg> summaries(
            c.heading
                ? std::deque<qvtest::ModalWatch<TImportSummaryDlg>::Action>{ReadSummary(summary)}
                : std::deque<qvtest::ModalWatch<TImportSummaryDlg>::Action>{});

        // The handler is called directly.
        form->ActionAvviaExecute();

        // Both cases end with a single message, of kind Error.
        ASSERT_EQ(prompts->messages.size(), 1);
        EXPECT_EQ(prompts->kinds, std::vector<MessageKind>{MessageKind::Error});
        EXPECT_TRUE(prompts->messages[0].startsWith(c.messageStart))
            << prompts->messages[0].toStdString();
        // For a refusal before the run, the remedy text ends the message itself.
        if (!c.heading)
            EXPECT_TRUE(prompts->messages[0].endsWith(c.detailEnd))
                << prompts->messages[0].toStdString();
        // The refusal shows no summary; the stop mid-copy shows one.
        ASSERT_EQ(summaries.shown(), c.heading ? 1 : 0);
        // For the stop mid-copy, the bold heading and the detail end say the file was left as it
        // was and list the steps not run.
        if (c.heading) {
            EXPECT_EQ(summary.heading, c.heading);
            EXPECT_TRUE(summary.bold);
            EXPECT_TRUE(summary.detail.endsWith(c.detailEnd)) << summary.detail.toStdString();
            EXPECT_EQ(summary.tables, c.tables);
        }
        // The form's attachment to this case's target is closed before the test reads it.
        form->IBDatabaseFile.disconnect();
        // CLINICA is left out because the first case drops it. For the second case, ANAGRAFICA and
        // CARTELLE rows were copied before the error, and they must be gone too.
        for (const char* table : {"anagrafica", "cartelle", "contab", "immagini"})
            EXPECT_EQ(one(faulty.connection(), QString("select count(*) from %1").arg(table)), "0")
                << table;
        // The generators match their earlier values, so the undo also covers them.
        EXPECT_EQ(one(faulty.connection(), generators), generatorsBefore);
        // The test's own connection is closed too, so the case ends with no attachment held by the
        // test.
        faulty.connection().disconnect();
    }
}

// With a configuration not yet opened the price-list import asks for it
// instead of failing: cancelled, nothing runs and no report is written;
// given, the import goes on.
TEST_F(WindowImport, ThePriceListImportAsksForTheConfigurationsNotYetOpened) {
    struct Case {
        const char* what;
        std::deque<qvtest::OpenAnswer> answers; // one per dialog shown
        int summaries;
    };
    // The form remembers a configuration opened in a previous case. Case 1 cancels the source
    // dialog. Case 2 opens the source and cancels the target. Case 3 needs only the target dialog,
    // giving four titles in all.
    const Case cases[] = {
        {"Kardelo's cancelled", {{sourceConfig.path(), false}}, 0},
        {"Quelvar's cancelled", {{sourceConfig.path()}, {targetConfig.path(), false}}, 0},
        {"both given", {{targetConfig.path()}}, 1},
    };
    // The report folder lies beside config.ini in the temporary folder.
    const QString reports = QDir(folder.path()).filePath("rapporti");
    // Dialog titles are collected across all cases and checked once at the end.
    QStringList titles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts->confirmations.clear();
        prompts->confirmAnswers = {true};
        // One action per dialog expected in this case, built before the run.
        std::deque<qvtest::ModalWatch<TOpenDatabaseDlg>::Action> dialogs;
        for (const qvtest::OpenAnswer& answer : c.answers)
            dialogs.push_back([&titles, answer](TOpenDatabaseDlg& d) {
                titles << d.windowTitle();
                // The path is typed into the dialog's field before OK or Cancel is clicked.
                d.EditFile->setText(answer.file);
                (answer.ok ? d.OKBtn : d.CancelBtn)->click();
            });
        // Fails the shown-count check if the form opens more or fewer dialogs than answers given.
        qvtest::ModalWatch<TOpenDatabaseDlg> opened(dialogs);
        SummarySeen summary;
        // c.summaries is 0 or 1 and doubles as the expected count below.
        qvtest::ModalWatch<TImportSummaryDlg> summaries(
            c.summaries
                ? std::deque<qvtest::ModalWatch<TImportSummaryDlg>::Action>{ReadSummary(summary)}
                : std::deque<qvtest::ModalWatch<TImportSummaryDlg>::Action>{});

        // Clicked with a configuration missing: the form must ask for it instead of refusing.
        form->Button2->click();

        // One dialog per scripted answer: 1, 2 and 1 for the three cases.
        EXPECT_EQ(opened.shown(), int(c.answers.size()));
        EXPECT_EQ(summaries.shown(), c.summaries);
        // The confirmation is asked only when both configurations are in hand, so its count
        // follows c.summaries.
        EXPECT_EQ(prompts->confirmations.size(), qsizetype(c.summaries));
        // The folder holds one report at the end, written by case 3 alone.
        EXPECT_EQ(QDir(reports).entryList({"*.json"}, QDir::Files).size(), c.summaries)
            << "a report only for a run that started";
    }
    EXPECT_EQ(titles, QStringList({"Configurazione Kardelo (da leggere)",
                                   "Configurazione Kardelo (da leggere)",
                                   "Configurazione Quelvar (da scrivere)",
                                   "Configurazione Quelvar (da scrivere)"}));
    // The single run in case 3 replaced the target's list with the source's two CONS rows.
    EXPECT_EQ(rows(targetConfig.connection(), "select terapia from codici order by id_cod"),
              QStringList({"CONS", "CONS"}));
}

TEST_F(WindowImport, TheWindowStaysUsableAfterAnError) {
    // A target configuration without the price lists' domains: the create
    // fails with the server's message and the run stops.
    qvtest::TempFirebird bare;
    // The bare database has no schema at all; the price-list create against it fails on the
    // server.
    bare.connection().disconnect();
    // The price-list page points at the bare database, while the patient page is opened normally
    // below.
    OpenThroughDialog(*form, &TForm1::ToolButton3Click, {sourceConfig.path()});
    OpenThroughDialog(*form, &TForm1::ToolButton6Click, {bare.path()});
    OpenPatientFiles();
    // One yes for each of the two runs.
    prompts->confirmAnswers = {true, true};
    SummarySeen priceLists;
    SummarySeen patients;
    // Summaries are taken in order: the first shown goes to priceLists, the second to patients.
    qvtest::ModalWatch<TImportSummaryDlg> summaries(
        {ReadSummary(priceLists), ReadSummary(patients)});

    // Called directly; it must return after its error instead of leaving the form stuck.
    form->Button2Click();

    // The failed run leaves exactly one message, of kind Error.
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_EQ(prompts->kinds, std::vector<MessageKind>{MessageKind::Error});
    EXPECT_EQ(priceLists.heading, "L'importazione si è fermata per un errore.");
    // The summary detail begins with the same text as the error message.
    EXPECT_TRUE(priceLists.detail.startsWith(prompts->messages[0]))
        << priceLists.detail.toStdString();
    // The error on the other page leaves the patient start action enabled.
    EXPECT_TRUE(form->ActionAvvia->isEnabled());

    // Messages are not cleared, so the patient outcome is at index 1.
    form->ActionAvviaExecute();
    // value(1) yields an empty string when there is no second message, which makes the check fail
    // instead of crashing.
    EXPECT_TRUE(prompts->messages.value(1).startsWith("Conversione File Pazienti terminata"));
    EXPECT_EQ(summaries.shown(), 2);
    EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "3");
}

TEST_F(WindowImport, EveryRunLeavesItsReportBesideConfigIni) {
    OpenPatientFiles();
    OpenConfigs();
    // The two runs each add one report file here.
    const QString reports = QDir(folder.path()).filePath("rapporti");
    // The command word ends the report name. status and refused are what its JSON must hold: 0 and
    // 0 for price lists, 3 and 1 for patients.
    struct Case {
        const char* command;
        qvtest::OpenFlow start;
        int status;
        qsizetype refused;
    };
    // Price lists first, then patients; each run's file is found as the one not seen after the
    // previous run.
    const Case cases[] = {
        {"prezzi", &TForm1::Button2Click, 0, 0},
        {"pazienti", &TForm1::ActionAvviaExecute, 3, 1},
    };
    QStringList seenFiles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Confirmation is needed again for each run.
        prompts->confirmAnswers = {true};
        // Cleared so that the check below sees only this run's open-folder request.
        prompts->openedFolders.clear();
        SummarySeen summary;
        // Reads the report label, asks for the folder to be opened, then closes.
        qvtest::ModalWatch<TImportSummaryDlg> summaries({[&](TImportSummaryDlg& d) {
            summary.report = d.LabelReport->text();
            d.ButtonOpenFolder->click();
            d.ButtonClose->click();
        }});

        ((*form).*c.start)();

        // Sorted by name, so the list is stable between runs.
        const QStringList files = QDir(reports).entryList({"*.json"}, QDir::Files, QDir::Name);
        QString file;
        // A name absent from the previous listing belongs to this run. If several were new, the
        // last one in name order would be kept.
        for (const QString& f : files)
            if (!seenFiles.contains(f))
                file = f;
        // The listing is remembered for the next run's comparison.
        seenFiles = files;
        ASSERT_FALSE(file.isEmpty());
        // The name is date_time_command.json, with '-' separating the parts of the date and of the
        // time, and '_' between the three fields.
        EXPECT_TRUE(
            QRegularExpression(
                QString("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_%1\\.json$").arg(c.command))
                .match(file)
                .hasMatch())
            << file.toStdString();
        const QString path = QDir(reports).filePath(file);
        // The label shows the path with native separators, while the open-folder check uses QDir's
        // form.
        EXPECT_EQ(summary.report, "Rapporto salvato nel file " + QDir::toNativeSeparators(path));
        // Open Folder asks for the report folder itself, not for the file.
        EXPECT_EQ(prompts->openedFolders, QStringList{reports});
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        // A report that is not valid JSON gives an empty object, so every field check below fails.
        const QJsonObject report = QJsonDocument::fromJson(saved.readAll()).object();
        EXPECT_EQ(report["command"].toString(), c.command);
        // Which build made the move.
        EXPECT_EQ(report["program"].toObject()["version"].toString(), programVersion());
        // The exit status stored in the report for each command.
        EXPECT_EQ(report["status"].toInt(), c.status);
        EXPECT_TRUE(report["completed"].toBool());
        EXPECT_EQ(report["refused"].toArray().size(), c.refused);
        // The patient run lists five tables and the price-list run three; c.refused is nonzero
        // only for the patient case, so it selects between the two.
        EXPECT_EQ(report["tables"].toArray().size(), c.refused ? 5 : 3);
    }
    // Exactly one report per run; nothing else wrote into the folder.
    EXPECT_EQ(seenFiles.size(), 2);
}

// While the operator is asked whether to stop, the run waits before its
// next row: nothing is committed until the answer. "Sì" leaves the target
// as it was, "No" lets the run end as if never asked.
TEST_F(WindowImport, TheStopQuestionHoldsTheRunUntilItsAnswer) {
    // Enough treatments that the run is still copying them when the button is pressed.
    source.connection().execute(
        "insert into clinica select first 30000 row_number() over () + 1000, 1, 11, '2',"
        " 'Visita' from rdb$types a, rdb$types b");
    // The bulk insert must be committed before the form opens the source; disconnecting here does
    // that.
    source.connection().disconnect();
    OpenPatientFiles();
    // yes is the answer to the stop question, and clinica is the expected count: row_number() +
    // 1000 gives autoids 1001 to 31000, so "No" leaves those 30000 rows plus the two sample ones.
    struct Case {
        bool yes;
        const char* clinica; // rows in the target afterwards
    };
    // "Sì" runs first. Its undo leaves the target empty, so the "No" run starts from the same
    // empty target.
    const Case cases[] = {{true, "0"}, {false, "30002"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yes ? "Sì" : "No");
        prompts->messages.clear();
        prompts->kinds.clear();
        prompts->warnings.clear();
        prompts->confirmAnswers = {true};
        // The stop question is answered with this case's choice.
        prompts->warningAnswers = {c.yes};
        // Atomic because the hook writes it and whileAsking reads it, and the two need not run on
        // one thread.
        std::atomic<bool> committing{false};
        // Marks the moment the run starts its commit.
        form->Module().beforeCommit = [&] { committing = true; };
        bool held = false;
        // Starts true, so the check fails if whileAsking never runs.
        bool committedWhileAsked = true;
        QString rowsBefore, rowsAfter;
        QString stepWhenPressed;
        TImportProgressDlg* shown = nullptr;
        // Runs while the stop question is open. It waits up to 20 s for the run to hold, then
        // reads the row label twice, 300 ms apart. Equal readings mean no row was copied while the
        // question was open.
        prompts->whileAsking = [&](const QString&) {
            QElapsedTimer waited;
            waited.start();
            // QTest::qWait keeps processing events, so the progress dialog stays live during the
            // wait.
            while (!form->Module().runHeld() && waited.elapsed() < 20000)
                QTest::qWait(5);
            held = form->Module().runHeld();
            // Reports sent before the run stopped to wait are shown first.
            QCoreApplication::processEvents();
            // shown was set by the progress action before Stop was pressed, so it points at a live
            // dialog here.
            rowsBefore = shown->LabelRows->text();
            // Long enough that a running copy would have posted a new row count.
            QTest::qWait(300);
            rowsAfter = shown->LabelRows->text();
            // Still false means nothing began to commit while the operator read the question.
            committedWhileAsked = committing;
        };
        // Waits until the step label names CLINICA, then presses Stop. The second argument is
        // passed the same way in every stop test.
        qvtest::ModalWatch<TImportProgressDlg> progress(
            {[&](TImportProgressDlg& d) {
                shown = &d;
                QElapsedTimer waited;
                waited.start();
                // The 20 s bound keeps a run that never reaches CLINICA from hanging the test.
                while (!d.LabelTable->text().contains("CLINICA") && waited.elapsed() < 20000)
                    QTest::qWait(5);
                stepWhenPressed = d.LabelTable->text();
                // Clicking Stop brings up the question whose hold whileAsking measures.
                d.ButtonStop->click();
            }},
            false);
        SummarySeen summary;
        qvtest::ModalWatch<TImportSummaryDlg> summaries({ReadSummary(summary)});

        form->ActionAvviaExecute();

        // Stop was pressed during the third of eight steps.
        EXPECT_EQ(stepWhenPressed, "Passo 3 di 8: CLINICA");
        ASSERT_EQ(prompts->warnings.size(), 1);
        EXPECT_TRUE(prompts->warnings[0].startsWith("Interrompere l'importazione?"))
            << prompts->warnings[0].toStdString();
        EXPECT_TRUE(held) << "the run did not wait for the answer";
        // The row label did not move during the 300 ms wait.
        EXPECT_EQ(rowsAfter, rowsBefore);
        // No commit started while the question was open.
        EXPECT_FALSE(committedWhileAsked);
        ASSERT_EQ(prompts->messages.size(), 1);
        ASSERT_EQ(summaries.shown(), 1);
        // "Sì": a warning, the file as it was, and CLINICA marked as interrupted as the third grid
        // row.
        if (c.yes) {
            EXPECT_EQ(prompts->messages[0], "Importazione interrotta.\n\nIl file di Quelvar è "
                                            "rimasto com'era.");
            EXPECT_EQ(prompts->kinds, std::vector<MessageKind>{MessageKind::Warning});
            EXPECT_EQ(summary.heading, "L'importazione è stata interrotta dall'operatore.");
            EXPECT_EQ(summary.detail, "Il file di Quelvar è rimasto com'era.\n\nNon eseguito: "
                                      "CONTAB, IMMAGINI, Note, Generatori, Verifica");
            ASSERT_EQ(summary.tables.size(), 3);
            EXPECT_TRUE(summary.tables[2].startsWith("CLINICA (interrotta)|"))
                << summary.tables[2].toStdString();
        } else {
            EXPECT_TRUE(prompts->messages[0].startsWith("Conversione File Pazienti terminata"))
                << prompts->messages[0].toStdString();
            EXPECT_EQ(summary.tables.size(), 5);
        }
        // The form's attachment is closed before the test counts rows.
        form->IBDatabaseFile.disconnect();
        EXPECT_EQ(one(target.connection(), "select count(*) from clinica"), c.clinica);
        target.connection().disconnect();
        // After "No" there is no further case, so the target is not reopened.
        if (!c.yes)
            break;
        // The form's target was closed above; the next case needs it open again.
        OpenThroughDialog(*form, &TForm1::ActionChooseFileGdbExecute, {target.path()});
    }
}

// Once the import is saved a stop skips only the comparison: the question
// and the outcome say that the data is already in the target.
TEST_F(WindowImport, AStopOnceTheDataIsSavedSkipsOnlyTheComparison) {
    OpenPatientFiles();
    // committed tells the test the commit has finished; goOn holds the run until the question is
    // open.
    QSemaphore committed;
    QSemaphore goOn;
    // Runs once the data is committed, then blocks until whileAsking lets it go. The Stop click
    // therefore lands after the commit, at the comparison.
    form->Module().afterCommit = [&] {
        committed.release();
        goOn.acquire();
    };
    // Confirms the import, then answers yes to the stop question.
    prompts->confirmAnswers = {true};
    prompts->warningAnswers = {true};
    bool held = false;
    // Frees the run held after the commit, then waits up to 20 s for it to hold again for the
    // answer.
    prompts->whileAsking = [&](const QString&) {
        // The run must move on from the hook to reach the comparison's hold.
        goOn.release();
        QElapsedTimer waited;
        waited.start();
        // qWait keeps events flowing while the run comes to its hold.
        while (!form->Module().runHeld() && waited.elapsed() < 20000)
            QTest::qWait(5);
        held = form->Module().runHeld();
    };
    // Keeps the GUI processing events until the commit has happened, then presses Stop.
    qvtest::ModalWatch<TImportProgressDlg> progress({[&](TImportProgressDlg& d) {
                                                        while (!committed.tryAcquire(1, 5))
                                                            QCoreApplication::processEvents();
                                                        d.ButtonStop->click();
                                                    }},
                                                    false);
    SummarySeen summary;
    qvtest::ModalWatch<TImportSummaryDlg> summaries({ReadSummary(summary)});

    // The whole sequence above runs inside this call.
    form->ActionAvviaExecute();

    // The question says the data is already saved instead of offering an undo.
    ASSERT_EQ(prompts->warnings.size(), 1);
    EXPECT_TRUE(prompts->warnings[0].startsWith("I dati sono già salvati nel file di Quelvar"))
        << prompts->warnings[0].toStdString();
    // The comparison waited for the answer.
    EXPECT_TRUE(held) << "the comparison did not wait for the answer";
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(prompts->messages[0].endsWith("Verifica interrotta dall'operatore: i dati erano "
                                              "già salvati nel file di Quelvar."))
        << prompts->messages[0].toStdString();
    // No comparison result; only the note that it was not run.
    EXPECT_FALSE(summary.label.contains("Verifica:")) << summary.label.toStdString();
    EXPECT_TRUE(summary.label.contains("Verifica non eseguita: interrotta dall'operatore"))
        << summary.label.toStdString();
    // All 3 patients stay, since the stop came after the commit.
    EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "3");
}

TEST_F(WindowImport, ATargetThatHoldsRowsIsWrittenOnlyAfterAYes) {
    // Patient 1 is put in the target with a different surname before the form opens it.
    qvtest::run(target.connection(), {"insert into anagrafica (codice_cliente, cognome) values "
                                      "(1, 'Già presente')"});
    // Disconnected so the form can open the file; the cases' reads reconnect.
    target.connection().disconnect();
    OpenPatientFiles();
    struct Case {
        bool yes;
        const char* patients; // in the target afterwards
        int summaries;
    };
    // "No" first: the target keeps its 1 patient and no summary is shown. Then "Sì": source
    // patients 2 and 3 join the existing 1 (the source's own 1 has the same key), giving 3.
    const Case cases[] = {{false, "1", 0}, {true, "3", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yes);
        prompts->warnings.clear();
        prompts->confirmAnswers = {true};
        // The question about the rows already there is answered with this case's choice.
        prompts->warningAnswers = {c.yes};
        // The progress dialog is expected only after "Sì". A no-op action counts it without
        // touching it.
        qvtest::ModalWatch<TImportProgressDlg> progress(
            c.yes ? std::deque<qvtest::ModalWatch<TImportProgressDlg>::Action>{[](auto&) {}}
                  : std::deque<qvtest::ModalWatch<TImportProgressDlg>::Action>{},
            false);
        SummarySeen summary;
        qvtest::ModalWatch<TImportSummaryDlg> summaries(
            c.yes ? std::deque<qvtest::ModalWatch<TImportSummaryDlg>::Action>{ReadSummary(summary)}
                  : std::deque<qvtest::ModalWatch<TImportSummaryDlg>::Action>{});

        form->ActionAvviaExecute();

        ASSERT_EQ(prompts->warnings.size(), 1);
        const QString& question = prompts->warnings[0];
        // The question gives each table's row count already in the target, one table per indented
        // line.
        EXPECT_TRUE(question.contains("ANAGRAFICA: 1 riga\n    CARTELLE: 0 righe"))
            << question.toStdString();
        EXPECT_TRUE(question.contains("le righe con la stessa chiave di quelle già presenti "
                                      "saranno rifiutate"));
        EXPECT_TRUE(question.contains("le immagini saranno aggiunte di nuovo"));
        // The progress dialog is shown only when the run goes ahead.
        EXPECT_EQ(progress.shown(), c.yes ? 1 : 0);
        EXPECT_EQ(summaries.shown(), c.summaries);
        // 1 after "No" and 3 after "Sì".
        EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), c.patients);
        target.connection().disconnect();
    }
}

TEST_F(WindowImport, SourceAndTargetTheSameDatabaseAreRefusedOnBothPages) {
    // The same file under a second name: paths cannot tell.
    const QString link = QDir(folder.path()).filePath("stesso.fdb");
    // Fails if the platform cannot create the link.
    ASSERT_TRUE(QFile::link(source.path(), link));
    const QString configLink = QDir(folder.path()).filePath("stessa-config.fdb");
    ASSERT_TRUE(QFile::link(sourceConfig.path(), configLink));
    // Source and target patient files are the same database, and so are the two configurations.
    OpenThroughDialog(*form, &TForm1::ActionChooseFilePdxExecute, {source.path()});
    OpenThroughDialog(*form, &TForm1::ActionChooseFileGdbExecute, {link});
    OpenThroughDialog(*form, &TForm1::ToolButton3Click, {sourceConfig.path()});
    OpenThroughDialog(*form, &TForm1::ToolButton6Click, {configLink});
    // Opening both passes, so the sameness is refused only at the start.
    ASSERT_TRUE(form->ActionAvvia->isEnabled());
    // Both pages must refuse before they begin.
    ExpectRefusedAtStart({
        {"patient file", &TForm1::ActionAvviaExecute,
         "Il file di Kardelo e il file di Quelvar aperti sono lo stesso database."},
        {"price lists", &TForm1::Button2Click,
         "La configurazione di Kardelo e quella di Quelvar aperte sono lo stesso database."},
    });
    // All three form attachments the reads depend on are closed first.
    form->IBDatabaseKD.disconnect();
    form->IBDatabaseFile.disconnect();
    form->IBDatabaseConfigQV.disconnect();
    // The source is only read: its diaries and price lists are as they were.
    EXPECT_EQ(
        one(source.connection(), "select note_cliniche from cartelle where numero_cartella = 11"),
        "Diario X");
    // The source still has all 5 patients, even though the refusal came after it was opened for
    // reading.
    EXPECT_EQ(one(source.connection(), "select count(*) from anagrafica"), "5");
    EXPECT_EQ(one(sourceConfig.connection(), "select count(*) from codici"), "2");
    EXPECT_EQ(one(sourceConfig.connection(), "select count(*) from rdb$relations where "
                                             "rdb$relation_name = 'CODICI'"),
              "1");
}

// A Quelvar file opened as the source is refused on both pages, naming
// what only Quelvar makes, and nothing is written.
TEST_F(WindowImport, AQuelvarFileAsTheSourceIsRefusedOnBothPages) {
    qvtest::TempFirebird quelvar;
    // A target-format patient file with one patient is opened below as the source.
    qvtest::MakeTargetPatientFile(quelvar.connection());
    // The values follow the table's four columns in order.
    qvtest::run(quelvar.connection(), {"insert into anagrafica values (9, 'Rossi', null, null)"});
    quelvar.connection().disconnect();
    qvtest::TempFirebird quelvarConfig;
    qvtest::MakeTargetConfig(quelvarConfig.connection());
    quelvarConfig.connection().disconnect();
    // Both sources are files in the target's format, while the targets are the usual ones.
    OpenThroughDialog(*form, &TForm1::ActionChooseFilePdxExecute, {quelvar.path()});
    OpenThroughDialog(*form, &TForm1::ActionChooseFileGdbExecute, {target.path()});
    // A target-format configuration is opened as the price-list source.
    OpenThroughDialog(*form, &TForm1::ToolButton3Click, {quelvarConfig.path()});
    OpenThroughDialog(*form, &TForm1::ToolButton6Click, {targetConfig.path()});
    // The patient refusal names the objects it found; the trial is checked only for its first
    // sentence.
    ExpectRefusedAtStart({
        {"patient file", &TForm1::ActionAvviaExecute,
         "Il file aperto come origine è un file pazienti di Quelvar, non di Kardelo: contiene "
         "tabella SCLINICA, tabella DOCUMENTI, generatore COD_AN_GEN"},
        {"trial", &TForm1::ActionProvaExecute,
         "Il file aperto come origine è un file pazienti di Quelvar, non di Kardelo"},
        {"price lists", &TForm1::Button2Click,
         "La configurazione aperta come origine è di Quelvar, non di Kardelo: definisce dominio "
         "VALUTA, dominio TIPOSPEC, dominio BOOL, che solo Quelvar definisce.\nAprire come "
         "origine la configurazione di Kardelo."},
    });
    // The form's target attachments are closed before the checks.
    form->IBDatabaseFile.disconnect();
    form->IBDatabaseConfigQV.disconnect();
    EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "0");
    // The target list keeps its old row, including the column vecchia that the import would not
    // fill.
    EXPECT_EQ(rows(targetConfig.connection(), "select terapia, vecchia from codici"),
              QStringList{"OLD|z"});
}

TEST_F(WindowImport, TheTrialRunShowsWhatARunWouldDoAndWritesNothing) {
    OpenPatientFiles();
    // All four generators are recorded, since a trial must leave every one of them alone.
    const QString generators = "select gen_id(cod_an_gen, 0), gen_id(cod_clin_gen, 0), "
                               "gen_id(img_id_gen, 0), gen_id(doc_id_gen, 0) from rdb$database";
    // Read before the form opens the target; disconnected on the next line.
    const QString generatorsBefore = one(target.connection(), generators);
    target.connection().disconnect();
    SummarySeen trial;
    SummarySeen real;
    // The first summary is the trial's and the second the real run's.
    qvtest::ModalWatch<TImportSummaryDlg> summaries({ReadSummary(trial), ReadSummary(real)});
    ASSERT_TRUE(form->ActionProva->isEnabled());
    // The '&' marks the button's keyboard shortcut letter.
    EXPECT_EQ(form->ButtonProva->text(), "&Prova Importazione");

    // The trial is started from its button.
    form->ButtonProva->click();

    // A trial asks for no confirmation, so confirmAnswers is not set.
    EXPECT_TRUE(prompts->confirmations.isEmpty()) << "a trial asks nothing";
    // A trial claims no success, tells what a real run would leave behind
    // and why it has no comparison.
    const QString trialText = "Prova di importazione terminata: nessuna modifica è stata scritta "
                              "nel file di Quelvar.\nUn'importazione vera lascerebbe indietro: 1 "
                              "riga rifiutata, note non convertite per 1 paziente.";
    // The message and the summary heading are the same text.
    EXPECT_EQ(prompts->messages.value(0), trialText);
    EXPECT_EQ(trial.heading, trialText);
    // A trial never reports success, even though it wrote nothing and met no error.
    EXPECT_FALSE(trial.heading.contains("successo"));
    EXPECT_TRUE(trial.bold);
    EXPECT_TRUE(trial.label.contains("Righe che un'importazione vera rifiuterebbe: 1"))
        << trial.label.toStdString();
    EXPECT_TRUE(trial.label.contains("Verifica non eseguita: la prova non lascia nulla da "
                                     "confrontare"))
        << trial.label.toStdString();
    // The trial's report is named with a "-prova" suffix after the command word.
    EXPECT_TRUE(trial.report.endsWith("_pazienti-prova.json")) << trial.report.toStdString();
    form->IBDatabaseFile.disconnect();
    // Every patient table in the target is still empty.
    for (const char* table : {"anagrafica", "cartelle", "clinica", "contab", "immagini"})
        EXPECT_EQ(one(target.connection(), QString("select count(*) from %1").arg(table)), "0")
            << table;
    // The generators match their values before the trial.
    EXPECT_EQ(one(target.connection(), generators), generatorsBefore);
    target.connection().disconnect();

    // The real run then gives the summary the trial foretold.
    OpenThroughDialog(*form, &TForm1::ActionChooseFileGdbExecute, {target.path()});
    // The real run needs the confirmation the trial skipped.
    prompts->confirmAnswers = {true};
    // The second summary watch action reads this run's summary.
    form->ActionAvviaExecute();
    // The real grids match the trial's row for row.
    EXPECT_EQ(real.tables, trial.tables);
    EXPECT_EQ(real.refused, trial.refused);
    EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "3");
}

// A Kardelo file opened as the target is refused as not a Quelvar file
// before any question about the rows it holds.
TEST_F(WindowImport, SwappedFilesAreRefusedBeforeTheQuestionAboutRows) {
    qvtest::TempFirebird otherSource;
    // A second source-format file, opened below as the target.
    qvtest::MakeSourcePatientFile(otherSource.connection());
    otherSource.connection().disconnect();
    OpenThroughDialog(*form, &TForm1::ActionChooseFilePdxExecute, {source.path()});
    // Source and target files are swapped in format.
    OpenThroughDialog(*form, &TForm1::ActionChooseFileGdbExecute, {otherSource.path()});
    prompts->messages.clear();
    prompts->kinds.clear();
    prompts->confirmAnswers = {true};
    // Had the question about rows been asked, it would have been accepted; it must not be asked at
    // all.
    prompts->warningAnswers = {true};
    // Counts progress dialogs; none may open.
    qvtest::ModalWatch<TImportProgressDlg> progress;

    form->ActionAvviaExecute();

    // The refusal comes before the question about the 5 rows this target holds.
    EXPECT_TRUE(prompts->warnings.isEmpty()) << prompts->warnings.join('\n').toStdString();
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(prompts->messages[0].startsWith("Il file aperto come destinazione non è un file "
                                                "pazienti di Quelvar"))
        << prompts->messages[0].toStdString();
    EXPECT_EQ(prompts->kinds, std::vector<MessageKind>{MessageKind::Error});
    // The run never started.
    EXPECT_EQ(progress.shown(), 0);
    form->IBDatabaseFile.disconnect();
    // The mistaken target keeps all its patients.
    EXPECT_EQ(one(otherSource.connection(), "select count(*) from anagrafica"), "5");
}

// A target column that nothing fills is refused as the other guards are: the
// patient import, its trial and the price lists say which column and what to
// do, and nothing is written.
TEST_F(WindowImport, AColumnNothingFillsIsRefusedLikeTheOtherGuards) {
    // A required column with no default, which nothing in the source can fill.
    qvtest::run(target.connection(), {"alter table cartelle add obbligo integer not null"});
    // Two generators are recorded to show the refusal moved none.
    const QString generators = "select gen_id(cod_an_gen, 0), gen_id(img_id_gen, 0) from "
                               "rdb$database";
    const QString generatorsBefore = one(target.connection(), generators);
    target.connection().disconnect();
    // CODICI2 is rebuilt in the source without ID_COD, so the list the import creates in the
    // target has a required column the source cannot fill.
    qvtest::run(sourceConfig.connection(),
                {"drop table codici2", "create table codici2 (terapia varchar(10) not null, "
                                       "progressivo smallint, descrizione varchar(60))"});
    sourceConfig.connection().disconnect();
    OpenPatientFiles();
    OpenConfigs();
    // what names the case, start is the handler, says is the whole expected message.
    struct Case {
        const char* what;
        qvtest::OpenFlow start;
        int summaries; // the price lists learn it from the import's own guard
        QString says;
    };
    // The patient import and the trial share this message word for word.
    const QString patients =
        "Il file di Quelvar ha la colonna CARTELLE.OBBLIGO obbligatoria (NOT NULL) e senza "
        "valore predefinito, e il file di Kardelo non ha una colonna con quel nome: ogni riga di "
        "quella tabella sarebbe rifiutata.\nAggiungere un valore predefinito alla colonna nel "
        "file di Quelvar, oppure la colonna al file di Kardelo.\nL'importazione non è stata "
        "avviata.";
    // Patient import and trial show no summary; the price lists show one.
    const Case cases[] = {
        {"import", &TForm1::ActionAvviaExecute, 0, patients},
        {"trial", &TForm1::ActionProvaExecute, 0, patients},
        {"price lists", &TForm1::Button2Click, 1,
         "Il prezziario che l'importazione crea nella configurazione di Quelvar ha la colonna "
         "CODICI2.ID_COD obbligatoria (NOT NULL) e senza valore predefinito, e la configurazione "
         "di Kardelo non ha una colonna con quel nome: ogni riga sarebbe rifiutata.\nAggiungere "
         "la colonna al prezziario di Kardelo.\nL'importazione non è stata avviata."},
    };
    // The same opened files serve all three cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts->messages.clear();
        prompts->kinds.clear();
        // A yes keeps a cancel from standing in for the refusal.
        prompts->confirmAnswers = {true};
        // One action closes the price-list summary; the other cases get none.
        qvtest::ModalWatch<TImportSummaryDlg> summaries(
            c.summaries ? std::deque<qvtest::ModalWatch<TImportSummaryDlg>::Action>{[](auto& d) {
                d.ButtonClose->click();
            }}
                        : std::deque<qvtest::ModalWatch<TImportSummaryDlg>::Action>{});

        ((*form).*c.start)();

        ASSERT_EQ(prompts->messages.size(), 1);
        EXPECT_EQ(prompts->messages[0], c.says);
        EXPECT_EQ(prompts->kinds, std::vector<MessageKind>{MessageKind::Error});
        // Counts the summaries: 0 for the patient cases, 1 for the price lists.
        EXPECT_EQ(summaries.shown(), c.summaries);
    }
    // The form's target attachments are closed before the test reads.
    form->IBDatabaseFile.disconnect();
    form->IBDatabaseConfigQV.disconnect();
    // Nothing reached any patient table.
    for (const char* table : {"anagrafica", "cartelle", "clinica", "contab", "immagini"})
        EXPECT_EQ(one(target.connection(), QString("select count(*) from %1").arg(table)), "0")
            << table;
    EXPECT_EQ(one(target.connection(), generators), generatorsBefore);
    // The target list still holds its OLD row.
    EXPECT_EQ(one(targetConfig.connection(), "select terapia from codici"), "OLD");
}

// At "Passo 7 di 8: Generatori" the operator presses Stop and answers "Sì"
// while the run moves the generators and then waits at its commit: run after
// run, every generator is as it was and no row is written. When the link to
// the target is gone by the time of the undo, the words name the generators
// that could not be set back instead of saying the file is as it was.
TEST_F(WindowImport, AStopAtTheGeneratorStepLeavesTheGeneratorsAsTheyWere) {
    qvtest::run(target.connection(),
                {"set generator img_id_gen to 40", "set generator cod_an_gen to 2"});
    // All seven generators the undo must restore, as names for Generator.
    const QStringList names = {"cod_an_gen",  "cod_clin_gen", "SIMB_ID_GEN", "cod_contab_gen",
                               "cod_id_note", "img_id_gen",   "doc_id_gen"};
    // Reads all seven, then disconnects so the form can open the file again.
    const auto generators = [&] {
        QStringList all;
        for (const QString& g : names)
            all << Generator(g);
        // Each call leaves the test's connection closed.
        target.connection().disconnect();
        return all;
    };
    // Taken after the two set generator statements above.
    const QStringList before = generators();
    // Proves the set took effect before the runs.
    ASSERT_EQ(before[0], "2");
    OpenPatientFiles();
    // Runs 0 to 9 must each end with every generator as before. Run 10 loses the link before the
    // undo.
    for (int i = 0; i < 11; ++i) {
        // Only the last run loses its link.
        const bool linkLost = i == 10;
        SCOPED_TRACE(QString("run %1%2").arg(i).arg(linkLost ? ", link lost" : "").toStdString());
        prompts->messages.clear();
        prompts->kinds.clear();
        prompts->warnings.clear();
        prompts->confirmAnswers = {true};
        prompts->warningAnswers = {true};
        // atGenerators tells the progress action the run reached the step; goOn releases it once
        // the question is open.
        QSemaphore atGenerators;
        QSemaphore goOn;
        // Blocks the run at the start of the generator step until whileAsking releases it.
        form->Module().beforeGenerators = [&] {
            atGenerators.release();
            goOn.acquire();
        };
        // The link gone for good: the file cannot be reached again.
        form->Module().undoing = [&] {
            // On the normal runs the undo proceeds untouched.
            if (!linkLost)
                return;
            // The form's module connection to the target is closed before its parameters change.
            form->Module().IBDatabaseFile.disconnect();
            // gone.fdb is never created, so the undo's reconnect cannot reach any file.
            form->Module().IBDatabaseFile.setParams(
                "DriverID=FB\r\nDatabase=" + folder.filePath("gone.fdb") + "\r\nuser_name=SYSDBA");
        };
        // Set by whileAsking once the run holds before its commit.
        bool held = false;
        prompts->whileAsking = [&](const QString&) {
            // The generators move while the operator reads; the commit waits.
            goOn.release();
            // Waits up to 20 s for the run to hold before its commit.
            QElapsedTimer waited;
            waited.start();
            while (!form->Module().runHeld() && waited.elapsed() < 20000)
                QTest::qWait(5);
            held = form->Module().runHeld();
        };
        QString stepWhenPressed;
        // Waits until the run is at the generator step and the label shows it, then presses Stop.
        qvtest::ModalWatch<TImportProgressDlg> progress(
            {[&](TImportProgressDlg& d) {
                // tryAcquire with a 5 ms timeout, so events still get processed between tries.
                while (!atGenerators.tryAcquire(1, 5))
                    QCoreApplication::processEvents();
                QElapsedTimer waited;
                waited.start();
                // The label may update only after the hook has fired, so a bounded wait follows.
                while (!d.LabelTable->text().contains("Generatori") && waited.elapsed() < 20000)
                    QTest::qWait(5);
                stepWhenPressed = d.LabelTable->text();
                // Pressing Stop while the run is held shows the stop question.
                d.ButtonStop->click();
            }},
            false);
        SummarySeen summary;
        qvtest::ModalWatch<TImportSummaryDlg> summaries({ReadSummary(summary)});

        // All the holding and answering above happens inside this call.
        form->ActionAvviaExecute();
        // The hooks capture this iteration's semaphores and flags by reference, so they are
        // cleared before those go out of scope.
        form->Module().beforeGenerators = nullptr;
        form->Module().undoing = nullptr;

        // Every run is stopped at the seventh of eight steps.
        EXPECT_EQ(stepWhenPressed, "Passo 7 di 8: Generatori");
        ASSERT_EQ(prompts->warnings.size(), 1);
        EXPECT_TRUE(prompts->warnings[0].startsWith("Interrompere l'importazione?"))
            << prompts->warnings[0].toStdString();
        // The run held before its commit.
        EXPECT_TRUE(held) << "the commit did not wait for the answer";
        ASSERT_EQ(prompts->messages.size(), 1);
        ASSERT_EQ(summaries.shown(), 1);
        // Closed so the test can read the target.
        form->IBDatabaseFile.disconnect();
        EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "0");
        // Normal runs: the file is as it was, and the generators match their earlier values.
        if (!linkLost) {
            EXPECT_EQ(prompts->messages[0],
                      "Importazione interrotta.\n\nIl file di Quelvar è rimasto com'era.");
            EXPECT_EQ(generators(), before);
            // The form's target was closed above; the next run needs it reopened.
            OpenThroughDialog(*form, &TForm1::ActionChooseFileGdbExecute, {target.path()});
            continue;
        }
        // The message and the summary detail must both name the generators left moved.
        for (const QString& text : {prompts->messages[0], summary.detail}) {
            EXPECT_FALSE(text.contains("com'era")) << text.toStdString();
            EXPECT_TRUE(text.contains("non è stato possibile riportarli dov'erano"))
                << text.toStdString();
            // The values recorded before are 2 for cod_an_gen and 40 for img_id_gen.
            EXPECT_TRUE(text.contains("cod_an_gen (prima: 2)")) << text.toStdString();
            EXPECT_TRUE(text.contains("img_id_gen (prima: 40)")) << text.toStdString();
        }
        // The newest report is this run's.
        const QJsonObject report = [&] {
            // Sorted by QDir::Time, newest first, so value(0) is this run's report.
            const QDir reports(folder.filePath("rapporti"));
            // An empty listing gives an empty name, which fails to open and yields an empty
            // object.
            QFile f(
                reports.filePath(reports.entryList({"*.json"}, QDir::Files, QDir::Time).value(0)));
            // Unreadable reports give an empty object, so the field checks fail.
            return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()
                                               : QJsonObject();
        }();
        // All seven generators are listed as not restored, one per name.
        EXPECT_EQ(report["generatorsNotRestored"].toArray().size(), 7);
        EXPECT_EQ(report["status"].toInt(), 1);
    }
}

// While the commit is under way its outcome is not guessed: the report
// written as it is sent says the outcome is unknown (what a window killed
// then leaves), the stop question says that the saving can no longer be
// stopped, and the end replaces that report with the run's.
TEST_F(WindowImport, WhileTheCommitIsUnderWayItsOutcomeIsNotGuessed) {
    OpenPatientFiles();
    // sending marks the run reaching its commit; goOn releases it once the question is open.
    QSemaphore sending;
    QSemaphore goOn;
    // The report as it stands on disk just before the commit.
    QJsonObject pending;
    QStringList reportsWhileSending;
    const QDir reports(folder.filePath("rapporti"));
    // Reads the single report on disk at this moment, then blocks until the question is open.
    form->Module().beforeCommit = [&] {
        // Listed here, the folder holds only what the run wrote before its commit.
        reportsWhileSending = reports.entryList({"*.json"}, QDir::Files);
        // value(0) is the only file expected; an empty list gives an empty name and nothing is
        // read.
        QFile f(reports.filePath(reportsWhileSending.value(0)));
        if (f.open(QIODevice::ReadOnly))
            pending = QJsonDocument::fromJson(f.readAll()).object();
        // Lets the progress action press Stop.
        sending.release();
        goOn.acquire();
    };
    prompts->confirmAnswers = {true};
    prompts->warningAnswers = {true};
    // Frees the commit only once the question is open, so the question is asked while the saving
    // is in flight.
    prompts->whileAsking = [&](const QString&) { goOn.release(); };
    // Waits for the run to reach its commit, keeping events processed, then presses Stop.
    qvtest::ModalWatch<TImportProgressDlg> progress({[&](TImportProgressDlg& d) {
                                                        while (!sending.tryAcquire(1, 5))
                                                            QCoreApplication::processEvents();
                                                        d.ButtonStop->click();
                                                    }},
                                                    false);
    SummarySeen summary;
    qvtest::ModalWatch<TImportSummaryDlg> summaries({ReadSummary(summary)});

    // The whole sequence runs inside this call.
    form->ActionAvviaExecute();
    // The hook captures this test's locals; it is cleared before they go out of scope.
    form->Module().beforeCommit = nullptr;

    // One report only, already written before the commit.
    ASSERT_EQ(reportsWhileSending.size(), 1);
    // Before the commit's answer the report records the outcome as unknown, not as done.
    EXPECT_TRUE(pending["outcomeUnknown"].toBool());
    EXPECT_FALSE(pending["completed"].toBool(true));
    EXPECT_FALSE(pending.contains("status")) << "a run under way has no status";
    // The error field already holds the text this check matches, before any outcome is known.
    EXPECT_TRUE(pending["error"].toString().contains("qvimp verifica"));

    // The question says the saving can no longer be stopped.
    ASSERT_EQ(prompts->warnings.size(), 1);
    EXPECT_TRUE(prompts->warnings[0].startsWith(
        "Il file di Quelvar sta salvando i dati e non si può più fermare"))
        << prompts->warnings[0].toStdString();
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(prompts->messages[0].endsWith("Verifica interrotta dall'operatore: i dati erano "
                                              "già salvati nel file di Quelvar."))
        << prompts->messages[0].toStdString();
    // The commit went through, so all 3 patients are in the target.
    EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "3");

    // The folder gains no new file after the commit.
    const QStringList after = reports.entryList({"*.json"}, QDir::Files);
    // The same name as before: the report written before the commit is rewritten in place.
    ASSERT_EQ(after, reportsWhileSending) << "the run's report is the one written at the commit";
    QFile f(reports.filePath(after.value(0)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject report = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_TRUE(report["completed"].toBool());
    EXPECT_FALSE(report["outcomeUnknown"].toBool(true));
    // The final report has status 3 because the comparison was skipped.
    EXPECT_EQ(report["status"].toInt(), 3) << "the comparison did not run";
}

// Each price list's commit is not guessed either: while one is under way the
// report says that list's outcome is unknown and names it (what a window
// killed then leaves), once it is answered the run is under way again, and
// the end replaces that report with the run's.
TEST_F(WindowImport, WhileAPriceListCommitsItsOutcomeIsNotGuessed) {
    OpenConfigs();
    const QDir reports(folder.filePath("rapporti"));
    // A report folder listing with the first report's contents, if any.
    struct Seen {
        QStringList files;
        QJsonObject report;
    };
    // Lists the reports and parses the first one. An empty folder gives an empty name and an empty
    // object.
    auto read = [&] {
        Seen seen{reports.entryList({"*.json"}, QDir::Files), {}};
        QFile f(reports.filePath(seen.files.value(0)));
        if (f.open(QIODevice::ReadOnly))
            seen.report = QJsonDocument::fromJson(f.readAll()).object();
        return seen;
    };
    // One snapshot per commit, taken just before it.
    QList<Seen> sending;
    QList<Seen> filling; // at each list's first row
    // Taken just before each list's commit.
    form->Module().beforeCommit = [&] { sending << read(); };
    QString list;
    // The import's original row handler is kept here, to be called from the wrapper and put back
    // after.
    const auto newRecord = form->Module().IBImpConf.onNewRecord;
    // Snapshots once per list and always calls the original handler, so every row is still filled.
    form->Module().IBImpConf.onNewRecord = [&, newRecord](db::Query& q) {
        // A change of query means a new list's first row.
        if (q.sql() != list)
            filling << read();
        // Updated after the comparison, so later rows of the same list take no snapshot.
        list = q.sql();
        // The original handler fills the row as usual.
        newRecord(q);
    };
    prompts->confirmAnswers = {true};
    qvtest::ModalWatch<TImportSummaryDlg> summaries(
        {[](TImportSummaryDlg& d) { d.ButtonClose->click(); }});
    // The price-list run happens inside this click.
    form->Button2->click();
    form->Module().beforeCommit = nullptr;
    // The original handler is restored after the run.
    form->Module().IBImpConf.onNewRecord = newRecord;

    // One commit per list, three in all.
    ASSERT_EQ(sending.size(), 3);
    const char* const lists[] = {"CODICI", "CODICI2", "CODICI_ORTO"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(lists[i]);
        // Every commit sees the same single report file.
        ASSERT_EQ(sending[i].files.size(), 1) << "one report, rewritten";
        EXPECT_EQ(sending[i].files, sending[0].files);
        // Each list's commit is recorded as of unknown outcome while it is in flight.
        EXPECT_TRUE(sending[i].report["outcomeUnknown"].toBool());
        EXPECT_FALSE(sending[i].report.contains("status")) << "a run under way has no status";
        // The error names the list being saved, one per commit.
        EXPECT_TRUE(sending[i].report["error"].toString().contains(
            QString("salvava il prezziario %1:").arg(lists[i])))
            << sending[i].report["error"].toString().toStdString();
    }
    // CODICI_ORTO has no rows to fill.
    ASSERT_EQ(filling.size(), 2);
    // CODICI's first row comes before any commit, so no report exists yet.
    EXPECT_TRUE(filling[0].files.isEmpty()) << "nothing sent yet";
    // CODICI2's first row comes after CODICI's commit, with the same report.
    EXPECT_EQ(filling[1].files, sending[0].files);
    // By then CODICI's commit has answered, so the outcome is no longer unknown.
    EXPECT_FALSE(filling[1].report["outcomeUnknown"].toBool(true)) << "CODICI's commit answered";
    EXPECT_FALSE(filling[1].report["completed"].toBool(true));
    EXPECT_FALSE(filling[1].report.contains("status"));
    // Read after the run ended.
    const Seen end = read();
    ASSERT_EQ(end.files, sending[0].files) << "the run's report is the one written at the commit";
    EXPECT_TRUE(end.report["completed"].toBool());
    EXPECT_FALSE(end.report["outcomeUnknown"].toBool(true));
    EXPECT_EQ(end.report["status"].toInt(), 0);
    EXPECT_EQ(prompts->messages, QStringList{"Importazione Prestazioni terminata con successo"});
}

// A target left in the engine's backup mode is refused by the import, the
// trial and the price lists in the window's words, with the remedy, and
// nothing goes into the file beside it.
TEST_F(WindowImport, ATargetInTheEnginesBackupModeIsRefusedWithItsRemedy) {
    // Puts the target patient file into the engine's backup mode; it stays there after disconnect.
    qvtest::run(target.connection(), {"alter database begin backup"});
    target.connection().disconnect();
    // Puts the target configuration into the same mode.
    qvtest::run(targetConfig.connection(), {"alter database begin backup"});
    targetConfig.connection().disconnect();
    // The files open normally; the refusal comes only when a run starts.
    OpenPatientFiles();
    OpenConfigs();
    // Builds the expected text for a given file path; only the path differs between the pages.
    const auto says = [](const QString& file) {
        return "Il database di Quelvar \"" + file +
               "\" è in modalità di backup del motore di database: un backup è in corso, oppure "
               "uno è stato interrotto, e quanto scritto finirebbe nel file accanto (il suo "
               ".delta) invece che nel database stesso.\nAttendere la fine del backup, oppure "
               "terminarlo con \"ALTER DATABASE END BACKUP\" (isql), poi ripetere "
               "l'importazione.\nL'importazione non è stata avviata.";
    };
    // what names the case, start is the handler, says is the whole expected message.
    const struct {
        const char* what;
        qvtest::OpenFlow start;
        QString says;
    } cases[] = {
        {"import", &TForm1::ActionAvviaExecute, says(target.path())},
        {"trial", &TForm1::ActionProvaExecute, says(target.path())},
        {"price lists", &TForm1::Button2Click, says(targetConfig.path())},
    };
    // Import, trial and price lists each refuse with the same words.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts->messages.clear();
        prompts->kinds.clear();
        prompts->confirmAnswers = {true};
        // Closes a summary if one appears; the checks do not count them.
        qvtest::ModalWatch<TImportSummaryDlg> summaries({[](auto& d) { d.ButtonClose->click(); }});

        ((*form).*c.start)();

        ASSERT_EQ(prompts->messages.size(), 1);
        EXPECT_EQ(prompts->messages[0], c.says);
        EXPECT_EQ(prompts->kinds, std::vector<MessageKind>{MessageKind::Error});
    }
    // The form's target attachments are closed before the checks.
    form->IBDatabaseFile.disconnect();
    form->IBDatabaseConfigQV.disconnect();
    EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "0");
    EXPECT_EQ(one(targetConfig.connection(), "select terapia from codici"), "OLD");
}

// A real run leaves its certificate beside its report, in Italian, and the
// summary opens it; a trial leaves none and shows no such button.
TEST_F(WindowImport, ARealRunLeavesItsCertificateBesideItsReportATrialNone) {
    OpenPatientFiles();
    // Certificates are written beside the reports in the same folder.
    const QDir reports(QDir(folder.path()).filePath("rapporti"));
    // Starts true so the check fails if the trial's summary never appears.
    bool trialButton = true;
    // Starts false so the check fails if the real run's summary never appears.
    bool realButton = false;
    // The first action sees the trial's summary and the second the real run's.
    qvtest::ModalWatch<TImportSummaryDlg> summaries(
        {[&](TImportSummaryDlg& d) {
             trialButton = !d.ButtonOpenCertificate->isHidden();
             d.ButtonClose->click();
         },
         [&](TImportSummaryDlg& d) {
             realButton = !d.ButtonOpenCertificate->isHidden();
             // The '&' marks the button's keyboard shortcut letter.
             EXPECT_EQ(d.ButtonOpenCertificate->text(), "Apri &verbale");
             // Opening the certificate goes through prompts, recorded as an opened document.
             d.ButtonOpenCertificate->click();
             d.ButtonClose->click();
         }});

    // The trial runs first and must leave no PDF.
    form->ButtonProva->click();
    EXPECT_FALSE(trialButton);
    // After the trial the folder holds no PDF.
    EXPECT_TRUE(reports.entryList({"*.pdf"}, QDir::Files).isEmpty());

    // The real run needs a confirmation.
    prompts->confirmAnswers = {true};
    form->ActionAvviaExecute();

    EXPECT_TRUE(realButton);
    // One PDF, from the real run.
    const QStringList pdfs = reports.entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    ASSERT_TRUE(pdfs[0].endsWith("_pazienti.pdf")) << pdfs[0].toStdString();
    const QString pdf = reports.filePath(pdfs[0]);
    // chopped(4) drops ".pdf", so the report must share the certificate's base name.
    const QString json = pdf.chopped(4) + ".json";
    ASSERT_TRUE(QFileInfo::exists(json));
    // The document path is opened with native separators.
    EXPECT_EQ(prompts->openedDocuments, QStringList{QDir::toNativeSeparators(pdf)});

    // The text extracted from the PDF, in page order.
    const QString text = qvtest::pdfText(pdf);
    EXPECT_TRUE(text.startsWith("Verbale di migrazione")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("Conversione File Pazienti terminata, ma non tutto è stato "
                              "importato: 1 riga rifiutata"))
        << text.toStdString();
    // The certificate names the program that made the move.
    EXPECT_TRUE(text.contains("(QVImpKardelo)")) << text.toStdString();
    // The exit status matches the patient run's report status of 3.
    EXPECT_TRUE(text.contains("Stato di uscita: 3")) << text.toStdString();
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
    // Each refused row's key in the JSON appears in the certificate as column=value.
    for (const QJsonValue& v : report["refused"].toArray())
        for (const QJsonValue& k : v.toObject()["key"].toArray())
            EXPECT_TRUE(text.contains(QString("%1=%2").arg(k.toObject()["column"].toString(),
                                                           k.toObject()["value"].toString())))
                << text.toStdString();
    // Both files named with their hashes.
    EXPECT_EQ(text.count(QRegularExpression("SHA-256 \\([^)]*\\): [0-9a-f]{64}")), 2)
        << text.toStdString();
    // The target path appears in native separators.
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(target.path()))) << text.toStdString();
}
