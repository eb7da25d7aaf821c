#include "OpenFlowDriver.h"
#include "PracticeFiles.h"
#include "ScriptedUiPrompts.h"
#include "db/DateTimeFormat.h"
#include "gui/ImportProgressDlg.h"
#include "gui/ImportSummaryDlg.h"
#include "migration/MigrationTestSupport.h"
#include "support/TempFirebird.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using qvtest::one;
using qvtest::OpenThroughDialog;
using qvtest::rows;

namespace {

QStringList GridRows(const QTableWidget* grid) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        out << cells.join('|');
    }
    return out;
}

// What the summary dialog showed.
struct SummarySeen {
    QStringList tables;
    QStringList refused;
    QString heading;
    bool bold = false;
    QString detail;
    QString report;
    QString label;
};

struct WindowImport : ::testing::Test {
    std::shared_ptr<ScriptedUiPrompts> prompts = std::make_shared<ScriptedUiPrompts>();
    qvtest::TempFirebird source;
    qvtest::TempFirebird target;
    qvtest::TempFirebird sourceConfig;
    qvtest::TempFirebird targetConfig;
    QTemporaryDir folder;
    std::unique_ptr<TForm1> form;

    void SetUp() override {
        db::DateTimeFormat::setDateFormat("dd/MM/yyyy");
        db::DateTimeFormat::setTimeFormat("HH:mm:ss");
        db::DateTimeFormat::setTimeSeparator(':');
        form = std::make_unique<TForm1>(prompts);
        const QString ini = folder.filePath("config.ini");
        form->ConfigIni = [ini] { return std::make_unique<ConfigFile>(ini); };
        qvtest::MakeSourcePatientFile(source.connection());
        qvtest::MakeTargetPatientFile(target.connection());
        qvtest::MakeSourceConfig(sourceConfig.connection());
        qvtest::MakeTargetConfig(targetConfig.connection());
        // A table another attachment has used cannot be dropped: the checks
        // below attach again when they read.
        for (qvtest::TempFirebird* file : {&source, &target, &sourceConfig, &targetConfig})
            file->connection().disconnect();
    }
    void TearDown() override { db::DateTimeFormat::reset(); }

    void OpenPatientFiles() {
        OpenThroughDialog(*form, &TForm1::ActionChooseFilePdxExecute, {source.path()});
        OpenThroughDialog(*form, &TForm1::ActionChooseFileGdbExecute, {target.path()});
        ASSERT_TRUE(form->ActionAvvia->isEnabled());
        prompts->messages.clear();
        prompts->kinds.clear();
        prompts->waitCursor.clear();
    }
    void OpenConfigs() {
        OpenThroughDialog(*form, &TForm1::ToolButton3Click, {sourceConfig.path()});
        OpenThroughDialog(*form, &TForm1::ToolButton6Click, {targetConfig.path()});
        prompts->messages.clear();
        prompts->kinds.clear();
        prompts->waitCursor.clear();
    }
    // Reads the summary dialog and closes it.
    qvtest::ModalWatch<TImportSummaryDlg>::Action ReadSummary(SummarySeen& seen) {
        return [&seen](TImportSummaryDlg& d) {
            seen = {GridRows(d.GridTables),        GridRows(d.GridRefused), d.LabelOutcome->text(),
                    d.LabelOutcome->font().bold(), d.LabelError->text(),    d.LabelReport->text(),
                    d.LabelSummary->text()};
            d.ButtonClose->click();
        };
    }
    QString Generator(const QString& name) {
        return one(target.connection(),
                   QString("select gen_id(%1, 0) from rdb$database").arg(name));
    }
};

} // namespace

TEST_F(WindowImport, PatientFileImportFromTheWindowThenItsSummary) {
    OpenPatientFiles();
    prompts->confirmAnswers = {true};
    SummarySeen summary;
    const QString csv = folder.filePath("rifiutate.csv");
    qvtest::ModalWatch<TImportSummaryDlg> summaries({[&](TImportSummaryDlg& d) {
        summary.tables = GridRows(d.GridTables);
        summary.refused = GridRows(d.GridRefused);
        summary.label = d.LabelSummary->text();
        prompts->saveAnswers = {csv};
        d.ButtonSave->click();
        d.ButtonClose->click();
    }});

    form->Button1->click();

    EXPECT_EQ(prompts->confirmations, QStringList{"Desideri avviare la conversione"});
    EXPECT_EQ(prompts->waitCursor, (std::vector<bool>{true, false}));
    ASSERT_GE(prompts->messages.size(), 1);
    EXPECT_EQ(prompts->messages[0], "Conversione File Pazienti terminata con successo.");

    // The target file holds what the source gave, corrected.
    EXPECT_EQ(
        rows(target.connection(), "select codice_cliente, cognome from anagrafica order by 1"),
        QStringList({"1|Rossi", "2|Bianchi", "3|Verdi"}));
    EXPECT_EQ(
        rows(target.connection(), "select numero_cartella, mod_sconto from cartelle order by 1"),
        QStringList({"10|0", "11|5", "20|0"}));
    EXPECT_EQ(rows(target.connection(), "select autoid, fatto from clinica order by 1"),
              QStringList({"100|0", "101|1"}));
    EXPECT_EQ(one(target.connection(), "select pagato from contab"), "1");
    EXPECT_EQ(one(target.connection(), "select autoid, file from immagini"), "1|a.jpg");
    // The note went to the latest chart, its time written with the window's '.'.
    EXPECT_EQ(
        one(target.connection(), "select note_cliniche from cartelle where numero_cartella = 11"),
        "Diario X01/06/2023 14.30.05 Prima nota\r\n");
    EXPECT_EQ(
        one(target.connection(), "select note_cliniche from cartelle where numero_cartella = 10"),
        "Vecchio diario");
    EXPECT_EQ(Generator("cod_an_gen"), "3");
    EXPECT_EQ(Generator("cod_clin_gen"), "101");
    EXPECT_EQ(Generator("doc_id_gen"), "7");
    EXPECT_TRUE(form->ActionAvvia->isEnabled());

    // The refused patient and the notes without a chart are shown and saved.
    ASSERT_EQ(summaries.shown(), 1);
    EXPECT_EQ(summary.tables, QStringList({"ANAGRAFICA|4|3|1", "CARTELLE|3|3|0", "CLINICA|2|2|0",
                                           "CONTAB|1|1|0", "IMMAGINI|1|1|0"}));
    // The target compared with the source after the import: all there but
    // the refused patient.
    EXPECT_TRUE(summary.label.contains("Verifica: 10 righe su 11 presenti e identiche; 1 "
                                       "mancanti, rifiutate dall'importazione"))
        << summary.label.toStdString();
    ASSERT_EQ(summary.refused.size(), 2);
    EXPECT_TRUE(summary.refused[0].startsWith("ANAGRAFICA|CODICE_CLIENTE=4|"))
        << summary.refused[0].toStdString();
    EXPECT_TRUE(summary.refused[0].contains("truncation")) << summary.refused[0].toStdString();
    EXPECT_EQ(summary.refused[1],
              "note|CODICE_CLIENTE=3|Il paziente non ha cartelle: note non convertite");
    QFile saved(csv);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(text.contains("ANAGRAFICA;CODICE_CLIENTE=4;")) << text.toStdString();
    EXPECT_TRUE(text.contains("note;CODICE_CLIENTE=3;")) << text.toStdString();
    EXPECT_EQ(prompts->messages.last(), "Elenco salvato nel file " + csv);
}

TEST_F(WindowImport, UntickedNotesLeaveEveryDiaryAlone) {
    OpenPatientFiles();
    form->CBNote->setChecked(false);
    prompts->confirmAnswers = {true};
    SummarySeen summary;
    qvtest::ModalWatch<TImportSummaryDlg> summaries({ReadSummary(summary)});

    form->ActionAvviaExecute();

    EXPECT_EQ(prompts->messages.value(0), "Conversione File Pazienti terminata con successo.");
    EXPECT_EQ(
        rows(target.connection(), "select note_cliniche from cartelle order by numero_cartella"),
        QStringList({"Vecchio diario", "Diario X", "<null>"}));
    EXPECT_EQ(Generator("cod_an_gen"), "3");
    // Only the refused patient is left to tell: no notes were looked at.
    EXPECT_EQ(summary.refused.size(), 1);
}

TEST_F(WindowImport, PriceListImportFromTheWindow) {
    OpenConfigs();
    prompts->confirmAnswers = {true};
    SummarySeen summary;
    qvtest::ModalWatch<TImportSummaryDlg> summaries({ReadSummary(summary)});

    form->Button2->click();

    EXPECT_EQ(prompts->confirmations, QStringList{"Desideri avviare l'importazione dei prezziari"});
    EXPECT_EQ(prompts->messages, QStringList{"Importazione Prestazioni terminata con successo"});
    EXPECT_EQ(prompts->kinds, std::vector<MessageKind>{MessageKind::Outcome});
    EXPECT_EQ(prompts->waitCursor, (std::vector<bool>{true, false}));
    // The summary follows every run, here with nothing refused.
    EXPECT_EQ(summaries.shown(), 1);
    EXPECT_EQ(summary.tables, QStringList({"CODICI|2|2|0", "CODICI2|1|1|0", "CODICI_ORTO|0|0|0"}));
    EXPECT_TRUE(summary.refused.isEmpty());
    // The old table is replaced; PREZZOTOT follows PREZZO; a null CONVENZIONE arrives as "0".
    EXPECT_EQ(
        rows(targetConfig.connection(),
             "select terapia, progressivo, id_cod, descrizione, prezzo, prezzotot,"
             " convenzione from codici order by id_cod"),
        QStringList({"CONS|0|1|Visita|40.0000|40.0000|0", "CONS|1|2|Igiene|70.5000|70.5000|1"}));
    EXPECT_EQ(rows(targetConfig.connection(), "select terapia, prezzotot from codici2"),
              QStringList({"ORT|1200.0000"}));
    EXPECT_EQ(one(targetConfig.connection(), "select count(*) from codici_orto"), "0");
    EXPECT_FALSE(form->IBDatabaseCfgKD.connected());
    EXPECT_TRUE(form->IBDatabaseConfigQV.connected());
}

TEST_F(WindowImport, CancelOnTheConfirmationChangesNothing) {
    OpenPatientFiles();
    OpenConfigs();
    struct Row {
        const char* question;
        qvtest::OpenFlow start;
    };
    const Row rowsToCancel[] = {
        {"Desideri avviare la conversione", &TForm1::ActionAvviaExecute},
        {"Desideri avviare l'importazione dei prezziari", &TForm1::Button2Click},
    };
    form->IBDatabaseCfgKD.disconnect();
    for (const Row& row : rowsToCancel) {
        SCOPED_TRACE(row.question);
        prompts->confirmations.clear();
        prompts->confirmAnswers = {false};
        qvtest::ModalWatch<TImportProgressDlg> progress;

        ((*form).*row.start)();

        EXPECT_EQ(prompts->confirmations, QStringList{row.question});
        EXPECT_EQ(progress.shown(), 0);
    }
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_TRUE(prompts->waitCursor.empty());
    EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "0");
    EXPECT_EQ(one(targetConfig.connection(), "select terapia from codici"), "OLD");
    EXPECT_FALSE(form->IBDatabaseCfgKD.connected());
}

TEST_F(WindowImport, AnErrorShowsTheDatabaseMessageAndKeepsWhatWasStored) {
    // The target lacks a table whose generator the import sets last.
    target.connection().execute("drop table documenti");
    OpenPatientFiles();
    prompts->confirmAnswers = {true, true};
    SummarySeen summary;
    SummarySeen priceLists;
    qvtest::ModalWatch<TImportSummaryDlg> summaries(
        {ReadSummary(summary), ReadSummary(priceLists)});

    form->ActionAvviaExecute();

    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(prompts->messages[0].contains("DOCUMENTI", Qt::CaseInsensitive))
        << prompts->messages[0].toStdString();
    EXPECT_EQ(prompts->kinds, std::vector<MessageKind>{MessageKind::Error});
    EXPECT_NE(prompts->messages[0], "Conversione File Pazienti terminata con successo.");
    EXPECT_EQ(prompts->waitCursor, (std::vector<bool>{true, false}));
    EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "3");
    EXPECT_EQ(Generator("img_id_gen"), "1");
    // What had been refused before the error is still told.
    EXPECT_EQ(summaries.shown(), 1);
    EXPECT_EQ(summary.refused.size(), 2);
    EXPECT_EQ(summary.heading, "L'importazione si è fermata per un errore.");
    EXPECT_TRUE(summary.bold);
    EXPECT_TRUE(summary.detail.startsWith(prompts->messages[0])) << summary.detail.toStdString();
    EXPECT_TRUE(summary.detail.endsWith("\nNon eseguito: Generatori, Verifica"))
        << summary.detail.toStdString();

    // The window stays usable: the price-list import, never opened, fails with
    // the layer's message and changes nothing.
    prompts->messages.clear();
    form->Button2Click();
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_EQ(prompts->messages[0], "Impossibile collegarsi: i parametri di connessione non "
                                    "indicano il driver (DriverID)");
    EXPECT_EQ(summaries.shown(), 2);
    EXPECT_EQ(priceLists.detail,
              prompts->messages[0] + "\n\nNon eseguito: CODICI, CODICI2, CODICI_ORTO");
    EXPECT_TRUE(form->ActionAvvia->isEnabled());
}

TEST_F(WindowImport, AMissingTargetTableCutsTheRunShortAndTheSummarySaysWhatDidNotRun) {
    target.connection().execute("drop table clinica");
    OpenPatientFiles();
    prompts->confirmAnswers = {true};
    SummarySeen summary;
    qvtest::ModalWatch<TImportSummaryDlg> summaries({ReadSummary(summary)});

    form->ActionAvviaExecute();

    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_EQ(prompts->kinds, std::vector<MessageKind>{MessageKind::Error});
    // Our context in Italian, the server's words as it gave them.
    EXPECT_TRUE(prompts->messages[0].startsWith("Impossibile aprire \"select * from clinica\":"))
        << prompts->messages[0].toStdString();
    EXPECT_TRUE(prompts->messages[0].contains("Table unknown"))
        << prompts->messages[0].toStdString();
    ASSERT_EQ(summaries.shown(), 1);
    EXPECT_EQ(summary.heading, "L'importazione si è fermata per un errore.");
    EXPECT_TRUE(summary.bold);
    EXPECT_EQ(summary.detail,
              prompts->messages[0] +
                  "\n\nNon eseguito: CLINICA, CONTAB, IMMAGINI, Note, Generatori, Verifica");
    EXPECT_EQ(summary.tables, QStringList({"ANAGRAFICA|4|3|1", "CARTELLE|3|3|0"}));
}

TEST_F(WindowImport, EveryRunLeavesItsReportBesideConfigIni) {
    OpenPatientFiles();
    OpenConfigs();
    const QString reports = QDir(folder.path()).filePath("rapporti");
    struct Case {
        const char* command;
        qvtest::OpenFlow start;
        int status;
        qsizetype refused;
    };
    const Case cases[] = {
        {"prezzi", &TForm1::Button2Click, 0, 0},
        {"pazienti", &TForm1::ActionAvviaExecute, 3, 1},
    };
    QStringList seenFiles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        prompts->confirmAnswers = {true};
        prompts->openedFolders.clear();
        SummarySeen summary;
        qvtest::ModalWatch<TImportSummaryDlg> summaries({[&](TImportSummaryDlg& d) {
            summary.report = d.LabelReport->text();
            d.ButtonOpenFolder->click();
            d.ButtonClose->click();
        }});

        ((*form).*c.start)();

        const QStringList files = QDir(reports).entryList({"*.json"}, QDir::Files, QDir::Name);
        QString file;
        for (const QString& f : files)
            if (!seenFiles.contains(f))
                file = f;
        seenFiles = files;
        ASSERT_FALSE(file.isEmpty());
        EXPECT_TRUE(
            QRegularExpression(
                QString("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_%1\\.json$").arg(c.command))
                .match(file)
                .hasMatch())
            << file.toStdString();
        const QString path = QDir(reports).filePath(file);
        EXPECT_EQ(summary.report, "Rapporto salvato nel file " + QDir::toNativeSeparators(path));
        EXPECT_EQ(prompts->openedFolders, QStringList{reports});
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QJsonObject report = QJsonDocument::fromJson(saved.readAll()).object();
        EXPECT_EQ(report["command"].toString(), c.command);
        EXPECT_EQ(report["status"].toInt(), c.status);
        EXPECT_TRUE(report["completed"].toBool());
        EXPECT_EQ(report["refused"].toArray().size(), c.refused);
        EXPECT_EQ(report["tables"].toArray().size(), c.refused ? 5 : 3);
    }
    EXPECT_EQ(seenFiles.size(), 2);
}

TEST_F(WindowImport, TheStopButtonEndsTheRunBeforeItsNextRow) {
    // Enough treatments that the run is still copying them when the button is pressed.
    source.connection().execute(
        "insert into clinica select first 30000 row_number() over () + 1000, 1, 11, '2',"
        " 'Visita' from rdb$types a, rdb$types b");
    source.connection().disconnect();
    OpenPatientFiles();
    prompts->confirmAnswers = {true};
    prompts->warningAnswers = {true};
    QString stepWhenPressed;
    qvtest::ModalWatch<TImportProgressDlg> progress(
        {[&](TImportProgressDlg& d) {
            QElapsedTimer waited;
            waited.start();
            while (!d.LabelTable->text().contains("CLINICA") && waited.elapsed() < 20000)
                QTest::qWait(5);
            stepWhenPressed = d.LabelTable->text();
            d.ButtonStop->click();
        }},
        false);
    SummarySeen summary;
    qvtest::ModalWatch<TImportSummaryDlg> summaries({ReadSummary(summary)});

    form->ActionAvviaExecute();

    EXPECT_EQ(stepWhenPressed, "Passo 3 di 8: CLINICA");
    EXPECT_EQ(prompts->warnings.size(), 1);
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_EQ(prompts->messages[0], "Importazione interrotta.");
    EXPECT_EQ(prompts->kinds, std::vector<MessageKind>{MessageKind::Warning});
    ASSERT_EQ(summaries.shown(), 1);
    EXPECT_EQ(summary.heading, "L'importazione è stata interrotta dall'operatore.");
    EXPECT_EQ(summary.detail, "Non eseguito: CONTAB, IMMAGINI, Note, Generatori, Verifica");
    ASSERT_EQ(summary.tables.size(), 3);
    EXPECT_TRUE(summary.tables[2].startsWith("CLINICA (interrotta)|"))
        << summary.tables[2].toStdString();
    // Not a row of the rest: the copy stopped short of the end.
    EXPECT_LT(one(target.connection(), "select count(*) from clinica").toInt(), 30002);
    EXPECT_EQ(one(target.connection(), "select count(*) from contab"), "0");
    EXPECT_TRUE(form->ActionAvvia->isEnabled());
}
