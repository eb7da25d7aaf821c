// SPDX-License-Identifier: Apache-2.0

#include "MigrationTestSupport.h"
#include "db/DateTimeFormat.h"
#include "db/DbError.h"
#include "migration/guards/GuardError.h"
#include "migration/report/ExitStatus.h"
#include "migration/report/ImportReport.h"
#include "migration/report/ImportStopped.h"
#include "migration/report/RefusalWording.h"
#include "migration/run/ImportModule.h"
#include "migration/run/TrialCopyFailed.h"
#include "migration/verify/GeneratorCheck.h"
#include "support/TempFirebird.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QMap>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using migration::ImportModule;
using qvtest::one;
using qvtest::rows;
using qvtest::run;

namespace {

// A small practice in the source file and an empty target file. The two
// schemas differ as two products do: columns only one side has, lengths,
// NOT NULL rules.
class PatientImport : public ::testing::Test {
protected:
    void SetUp() override {
        db::DateTimeFormat::setDateFormat("dd/MM/yyyy");
        run(source.connection(), qvtest::SourcePatientFileSchema());
        run(source.connection(),
            {"insert into anagrafica values (1, 'Rossi', 'Mario', '0611')",
             "insert into anagrafica values (2, 'Bianchi', 'Anna', null)",
             "insert into anagrafica values (3, 'Verdi', 'Luca', null)",
             "insert into anagrafica values (4, 'Neri', 'Sara', null)",
             "insert into anagrafica values (5, 'Gialli', 'Ugo', null)",
             "insert into anagrafica values (0, 'Zero', null, null)",
             "insert into anagrafica values (-1, 'Meno', null, null)",
             "insert into anagrafica values (6, 'Cognomelunghissimooltreventi', null, null)",
             "insert into cartelle values (10, 1, '2020-01-10', null, 'Vecchio diario')",
             "insert into cartelle values (11, 1, '2023-05-02', '5', 'Diario X')",
             "insert into cartelle values (20, 2, '2021-03-03', null, null)",
             "insert into cartelle values (30, 3, '2022-01-01', '1', 'Solo diario')",
             "insert into cartelle values (50, 5, '2022-01-01', null, '')",
             "insert into cartelle values (90, 0, '2022-01-01', null, null)",
             "insert into cartelle values (91, -1, '2022-01-01', null, null)",
             "insert into clinica values (100, 1, 11, '2', 'Otturazione')",
             "insert into clinica values (101, 0, 90, '1', 'Ablazione')",
             "insert into clinica values (102, -1, 91, null, 'Visita')",
             "insert into contab values (200, 1, 1, '0', 50)",
             "insert into contab values (201, 0, 2, '0', 10)",
             "insert into immagini values (300, 1, 99, 'a.jpg')",
             "insert into immagini values (301, 0, 5, 'z.jpg')",
             "insert into note values (1, 1, '2023-06-01', 'Prima nota')",
             "insert into note values (2, 1, '2023-07-15', 'Seconda nota')",
             "insert into note values (3, 2, null, 'Senza data')",
             "insert into note values (4, 4, '2023-01-01', 'Nessuna cartella')",
             "insert into note values (5, 5, '2022-02-02', null)",
             "insert into note values (6, 0, '2022-02-02', 'Paziente escluso')"});
        qvtest::MakeTargetPatientFile(target.connection());
        module.IBDatabaseKD.setParams(source.params());
        module.IBDatabaseKD.connect();
        module.IBDatabaseFile.setParams(target.params());
        module.IBDatabaseFile.connect();
    }
    void TearDown() override { db::DateTimeFormat::reset(); }

    QString generator(const QString& name) {
        return one(target.connection(),
                   QString("select gen_id(%1, 0) from rdb$database").arg(name));
    }

    qvtest::TempFirebird source;
    qvtest::TempFirebird target;
    ImportModule module;
    migration::RunOptions options; // what each run of module is asked
};

TEST_F(PatientImport, CopiesTheFileConvertsNotesAndRealignsGenerators) {
    QStringList phases;
    module.progress = [&](const migration::ImportProgress& p) {
        if (phases.isEmpty() || phases.last() != p.table)
            phases << p.table;
    };
    const migration::ImportSummary s = module.ImportaPazienti(options);

    EXPECT_EQ(s.finalMessage, "Conversione File Pazienti terminata con successo.");
    EXPECT_EQ(phases, QStringList({"ANAGRAFICA", "CARTELLE", "CLINICA", "CONTAB", "IMMAGINI",
                                   "note", "verifica ANAGRAFICA", "verifica CARTELLE",
                                   "verifica CLINICA", "verifica CONTAB", "verifica IMMAGINI"}));

    // Codes of 0 and below stay out of patients and charts only.
    EXPECT_EQ(rows(target.connection(), "select codice_cliente from anagrafica order by 1"),
              QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(
        rows(target.connection(), "select numero_cartella, mod_sconto from cartelle order by 1"),
        QStringList({"10|0", "11|5", "20|0", "30|1", "50|0"}));
    EXPECT_EQ(rows(target.connection(), "select autoid, fatto from clinica order by 1"),
              QStringList({"100|0", "101|1", "102|<null>"}));
    EXPECT_EQ(rows(target.connection(), "select autoid, pagato from contab order by 1"),
              QStringList({"200|1", "201|0"}));
    EXPECT_EQ(rows(target.connection(),
                   "select autoid, codice_cliente, numero_cartella from immagini order by 1"),
              QStringList({"1|1|10", "2|0|90"}));

    // Notes go to the latest chart only, after its diary with nothing between.
    EXPECT_EQ(rows(target.connection(), "select numero_cartella, note_cliniche from cartelle "
                                        "order by 1"),
              QStringList({"10|Vecchio diario",
                           "11|Diario X\r\n01/06/2023 Prima nota\r\n15/07/2023 Seconda nota\r\n",
                           "20| Senza data\r\n", "30|Solo diario", "50|02/02/2022 \r\n"}));
    EXPECT_EQ(s.notesConverted, QList<std::int64_t>({1, 2, 5}));
    // Patient 4 has notes but no chart: none is made up.
    EXPECT_EQ(s.notesWithoutChart, QList<std::int64_t>({4}));
    // Patient 0 was not copied: its note is listed, not lost.
    EXPECT_EQ(s.notesPatientNotInTarget, QList<std::int64_t>({0}));
    EXPECT_TRUE(s.notesAlreadyInDiary.isEmpty());
    EXPECT_FALSE(s.dryRun);

    EXPECT_EQ(generator("cod_an_gen"), "5");
    EXPECT_EQ(generator("cod_clin_gen"), "102");
    EXPECT_EQ(generator("SIMB_ID_GEN"), "0");
    EXPECT_EQ(generator("cod_contab_gen"), "201");
    EXPECT_EQ(generator("cod_id_note"), "0");
    EXPECT_EQ(generator("img_id_gen"), "2");
    EXPECT_EQ(generator("doc_id_gen"), "7");
    ASSERT_EQ(s.generators.size(), 7);
    EXPECT_EQ(s.generators[1].generator, "cod_clin_gen");
    EXPECT_EQ(s.generators[1].value, 102);

    // The refused patient is in the summary, and so the run is not clean.
    ASSERT_EQ(s.refused.size(), 1);
    EXPECT_EQ(s.refused[0].table, "ANAGRAFICA");
    EXPECT_EQ(s.refused[0].keyText(), "CODICE_CLIENTE=6");
    ASSERT_NE(s.table("anagrafica"), nullptr);
    EXPECT_EQ(s.table("anagrafica")->read, 6);
    EXPECT_EQ(s.table("anagrafica")->stored, 5);
    EXPECT_EQ(s.table("anagrafica")->refused, 1);
    EXPECT_EQ(s.table("cartelle")->stored, 5);
    EXPECT_FALSE(s.clean());

    // Compared after the commit: everything but the refused patient is there
    // as the source has it, and the refusal explains that one.
    ASSERT_TRUE(s.verification.has_value()) << s.verificationError.toStdString();
    const migration::ComparisonResult& v = *s.verification;
    EXPECT_TRUE(v.clean());
    EXPECT_EQ(v.carried(), 6 + 5 + 3 + 2 + 2);
    EXPECT_EQ(v.identical(), v.carried() - 1);
    ASSERT_EQ(v.differences.size(), 1);
    EXPECT_EQ(v.differences[0].keyText(), "CODICE_CLIENTE=6");
    EXPECT_EQ(v.differences[0].refusal, migration::RefusalWording::reason(s.refused[0]));
    EXPECT_EQ(v.diaries.converted, 3);
    EXPECT_EQ(v.diaries.withoutChart, 1);
}

TEST_F(PatientImport, WithoutNotesNoChartIsTouchedButGeneratorsAreSet) {
    options.convertNotes = false;
    const migration::ImportSummary s = module.ImportaPazienti(options);
    EXPECT_EQ(s.finalMessage, "Conversione File Pazienti terminata con successo.");
    EXPECT_EQ(
        rows(target.connection(), "select numero_cartella, note_cliniche from cartelle "
                                  "order by 1"),
        QStringList({"10|Vecchio diario", "11|Diario X", "20|<null>", "30|Solo diario", "50|"}));
    EXPECT_TRUE(s.notesConverted.isEmpty());
    EXPECT_TRUE(s.notesWithoutChart.isEmpty());
    EXPECT_EQ(generator("cod_an_gen"), "5");
    EXPECT_EQ(generator("img_id_gen"), "2");
}

// A generator another program moved past its table's highest key stays
// where it stands: set back, it would hand out keys that exist.
TEST_F(PatientImport, GeneratorsOnlyMoveForward) {
    run(target.connection(),
        {"set generator cod_clin_gen to 5000", "set generator cod_id_note to 77"});
    const migration::ImportSummary s = module.ImportaPazienti(options);
    EXPECT_EQ(generator("cod_clin_gen"), "5000");
    EXPECT_EQ(generator("cod_id_note"), "77");
    EXPECT_EQ(generator("cod_an_gen"), "5");
    ASSERT_EQ(s.generators.size(), 7);
    EXPECT_EQ(s.generators[1].value, 5000);
    EXPECT_EQ(s.generators[0].value, 5);
}

// Notes the diary's character set cannot hold refuse that chart alone,
// named by its column and the character, and the other diaries get theirs.
TEST_F(PatientImport, NotesADiaryCannotHoldRefuseItsChartInPlainWords) {
    run(source.connection(),
        {"drop table note",
         "create table note (id integer, codice_cliente integer, data date,"
         " testo varchar(200) character set utf8)",
         "insert into note values (1, 1, '2023-06-01', 'Prima nota')",
         QString("insert into note values (2, 3, '2023-06-01', x'%1')")
             .arg(QString::fromLatin1(QStringLiteral("Čapek").toUtf8().toHex()))});
    const migration::ImportSummary s = module.ImportaPazienti(options);

    EXPECT_EQ(s.notesConverted, QList<std::int64_t>({1}));
    ASSERT_EQ(s.refused.size(), 2); // the long surname, then the chart
    const migration::RefusedRow& r = s.refused[1];
    EXPECT_EQ(r.table, "CARTELLE");
    EXPECT_EQ(r.keyText(), "CODICE_CLIENTE=3, NUMERO_CARTELLA=30");
    EXPECT_EQ(r.refusal.kind, migration::RefusalKind::MissingCharacter);
    EXPECT_EQ(migration::RefusalWording::reason(r),
              "NOTE_CLINICHE: the character \"Č\" (U+010c) has no place in the column's "
              "character set NONE");
    EXPECT_EQ(one(target.connection(), "select note_cliniche from cartelle where "
                                       "numero_cartella = 30"),
              "Solo diario");
}

// The target as the run found it: every table's rows and every generator.
QStringList snapshot(db::Connection& c) {
    QStringList all;
    for (const char* table : {"anagrafica", "cartelle", "clinica", "contab", "immagini"})
        all << QString(table) << rows(c, QString("select * from %1 order by 1").arg(table));
    for (const char* g : {"cod_an_gen", "cod_clin_gen", "SIMB_ID_GEN", "cod_contab_gen",
                          "cod_id_note", "img_id_gen", "doc_id_gen"})
        all << rows(c, QString("select '%1', gen_id(%1, 0) from rdb$database").arg(g));
    return all;
}

// An error in the middle of the run, whether it comes from the target in
// the middle of a table or after every table, leaves the target as it was,
// generators included; the summary still tells how far the run got.
TEST_F(PatientImport, AnErrorMidRunLeavesTheTargetAsItWas) {
    struct Case {
        const char* name;
        const char* trigger; // on the target; raises the error
        int tablesListed;
    };
    const Case cases[] = {
        // A table that the target's own code reads at run time is gone.
        {"missing table",
         "create trigger contab_err for contab before insert as"
         " declare n integer; begin"
         " execute statement 'select count(*) from tabella_sparita' into n; end",
         4},
        {"server refusal",
         "create trigger cartelle_err for cartelle before update as begin"
         " exception guasto; end",
         5},
    };
    target.connection().execute("create exception guasto 'Guasto del server'");
    run(target.connection(), {"insert into cartelle values (80, 8, '2019-01-01', null, 'Vecchio')",
                              "set generator img_id_gen to 40"});
    options.allowNonEmptyTarget = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.connection().execute(c.trigger);
        const QStringList before = snapshot(target.connection());
        EXPECT_THROW(module.ImportaPazienti(options), db::DbError);
        EXPECT_EQ(snapshot(target.connection()), before);
        const migration::ImportSummary& s = module.lastSummary();
        EXPECT_FALSE(s.completed());
        EXPECT_EQ(s.tables.size(), c.tablesListed);
        EXPECT_EQ(s.refused.size(), 1); // the patient refused before the error
        target.connection().execute(
            QString("drop trigger %1").arg(c.tablesListed == 4 ? "contab_err" : "cartelle_err"));
    }
}

// A target without what the import writes, corrects or realigns is refused
// before any write, naming what it lacks.
TEST_F(PatientImport, AWrongTargetIsRefusedBeforeAnyWrite) {
    struct Case {
        const char* change;
        migration::ShapeFacts missing;
        const char* named; // in the message
    };
    const Case cases[] = {
        {"drop table contab", {qvtest::missingTable("CONTAB")}, "table CONTAB"},
        {"drop generator cod_contab_gen",
         {qvtest::missingGenerator("COD_CONTAB_GEN")},
         "generator COD_CONTAB_GEN"},
        {"alter table cartelle drop mod_sconto",
         {qvtest::missingColumn("CARTELLE", "MOD_SCONTO")},
         "column CARTELLE.MOD_SCONTO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        qvtest::TempFirebird other;
        qvtest::MakeTargetPatientFile(other.connection());
        other.connection().execute(c.change);
        ImportModule m;
        m.IBDatabaseKD.setParams(source.params());
        m.IBDatabaseFile.setParams(other.params());
        try {
            m.ImportaPazienti();
            FAIL() << "the run went on";
        } catch (const migration::GuardError& e) {
            EXPECT_EQ(e.kind(), migration::GuardError::Kind::WrongTarget);
            EXPECT_EQ(e.missing(), c.missing);
            EXPECT_TRUE(e.message().contains(c.named)) << e.message().toStdString();
        }
        EXPECT_EQ(one(other.connection(), "select count(*) from anagrafica"), "0");
        EXPECT_TRUE(m.lastSummary().tables.isEmpty());
        m.IBDatabaseKD.disconnect();
        m.IBDatabaseFile.disconnect();
    }
}

// A source without what the import reads from it by name, or with what
// only the target product makes (a target given as the source), is refused
// before any write, naming what is wrong; the notes' table counts only when
// the notes are converted.
TEST_F(PatientImport, AWrongSourceIsRefusedBeforeAnyWrite) {
    const QStringList sourceFile =
        qvtest::SourcePatientFileSchema()
        << "insert into anagrafica (codice_cliente, cognome) values (1, 'Rossi')";
    const QStringList targetFile = qvtest::TargetPatientFileStatements()
                                   << "insert into anagrafica values (1, 'Rossi', "
                                      "null, null)";
    using qvtest::missingColumn;
    using qvtest::targetGenerator;
    struct Case {
        const char* what;
        QStringList statements;
        bool notes;
        migration::ShapeFacts missing;
        migration::ShapeFacts marks;
        const char* named; // first in the message
    };
    const Case cases[] = {
        {"no notes' table",
         sourceFile + QStringList{"drop table note"},
         true,
         {qvtest::missingTable("NOTE")},
         {},
         "table NOTE"},
        {"no notes' table, notes not converted",
         sourceFile + QStringList{"drop table note"},
         false,
         {},
         {},
         ""},
        {"no patient code in the charts",
         sourceFile + QStringList{"alter table cartelle drop codice_cliente"},
         true,
         {missingColumn("CARTELLE", "CODICE_CLIENTE")},
         {},
         "column CARTELLE.CODICE_CLIENTE"},
        {"no patient code in the images, no text in the notes",
         sourceFile +
             QStringList{"alter table immagini drop codice_cliente", "alter table note drop testo"},
         true,
         {missingColumn("IMMAGINI", "CODICE_CLIENTE"), missingColumn("NOTE", "TESTO")},
         {},
         "column IMMAGINI.CODICE_CLIENTE"},
        {"one generator of the target product",
         sourceFile + QStringList{"create generator cod_an_gen"},
         true,
         {},
         {targetGenerator("COD_AN_GEN")},
         "generator COD_AN_GEN"},
        {"a target patient file",
         targetFile,
         true,
         {missingColumn("NOTE", "CODICE_CLIENTE"), missingColumn("NOTE", "DATA"),
          missingColumn("NOTE", "TESTO")},
         {qvtest::targetTable("SCLINICA"), qvtest::targetTable("DOCUMENTI"),
          targetGenerator("COD_AN_GEN"), targetGenerator("COD_CLIN_GEN"),
          targetGenerator("SIMB_ID_GEN"), targetGenerator("COD_CONTAB_GEN"),
          targetGenerator("COD_ID_NOTE"), targetGenerator("IMG_ID_GEN"),
          targetGenerator("DOC_ID_GEN")},
         "table SCLINICA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::TempFirebird other;
        qvtest::TempFirebird into;
        run(other.connection(), c.statements);
        qvtest::MakeTargetPatientFile(into.connection());
        other.connection().disconnect();
        ImportModule m;
        migration::RunOptions asked;
        asked.convertNotes = c.notes;
        asked.verifyAfterImport = false;
        m.IBDatabaseKD.setParams(other.params());
        m.IBDatabaseFile.setParams(into.params());
        const bool refused = !c.missing.isEmpty() || !c.marks.isEmpty();
        try {
            EXPECT_TRUE(m.ImportaPazienti(asked).completed());
            EXPECT_FALSE(refused) << "the run went on";
        } catch (const migration::GuardError& e) {
            EXPECT_TRUE(refused) << e.message().toStdString();
            EXPECT_EQ(e.kind(), migration::GuardError::Kind::WrongSource);
            EXPECT_EQ(e.missing(), c.missing);
            EXPECT_EQ(e.targetMarks(), c.marks);
            EXPECT_TRUE(e.message().contains(c.named)) << e.message().toStdString();
        }
        EXPECT_EQ(one(into.connection(), "select count(*) from anagrafica"), refused ? "0" : "1");
        EXPECT_EQ(one(into.connection(), "select gen_id(cod_an_gen, 0) from rdb$database"),
                  refused ? "0" : "1");
        m.IBDatabaseKD.disconnect();
        m.IBDatabaseFile.disconnect();
    }
}

// A target that holds rows is refused with its counts, before any write,
// unless the run is told to go on.
TEST_F(PatientImport, ANonEmptyTargetIsRefusedWithItsCounts) {
    run(target.connection(), {"insert into anagrafica values (8, 'Esistente', null, null)",
                              "insert into immagini values (7, 8, 80, 'x.jpg')",
                              "insert into immagini values (8, 8, 80, 'y.jpg')"});
    try {
        module.ImportaPazienti(options);
        FAIL() << "the run went on";
    } catch (const migration::GuardError& e) {
        EXPECT_EQ(e.kind(), migration::GuardError::Kind::TargetNotEmpty);
        QStringList counts;
        for (const migration::TargetTableRows& t : e.counts())
            counts << QString("%1=%2").arg(t.table).arg(t.rows);
        EXPECT_EQ(counts, QStringList({"ANAGRAFICA=1", "CARTELLE=0", "CLINICA=0", "CONTAB=0",
                                       "IMMAGINI=2"}));
    }
    EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "1");
    EXPECT_EQ(generator("cod_an_gen"), "0");
}

// Run twice into one target: the second run refuses the rows with the same
// keys, stores the images again (their keys come from the target), and
// appends no note that a diary already ends with.
TEST_F(PatientImport, ASecondRunDoesNotDoubleTheNotes) {
    module.ImportaPazienti(options);
    const QStringList diaries =
        rows(target.connection(), "select numero_cartella, note_cliniche from cartelle order by 1");
    options.allowNonEmptyTarget = true;
    const migration::ImportSummary s = module.ImportaPazienti(options);
    EXPECT_TRUE(s.completed());
    EXPECT_EQ(
        rows(target.connection(), "select numero_cartella, note_cliniche from cartelle order by 1"),
        diaries);
    EXPECT_TRUE(s.notesConverted.isEmpty());
    EXPECT_EQ(s.notesAlreadyInDiary, QList<std::int64_t>({1, 2, 5}));
    EXPECT_EQ(s.table("anagrafica")->stored, 0);
    EXPECT_EQ(s.table("immagini")->stored, 2);
    EXPECT_EQ(one(target.connection(), "select count(*) from immagini"), "4");
}

// A second run after the source gained a note appends the whole new block
// after the old one: the comparison says the notes are there more than once.
TEST_F(PatientImport, ANewNoteBeforeASecondRunShowsTheNotesMoreThanOnce) {
    module.ImportaPazienti(options);
    run(source.connection(), {"insert into note values (99, 1, '2024-05-06', 'Nuova')"});
    options.allowNonEmptyTarget = true;
    const migration::ImportSummary s = module.ImportaPazienti(options);
    EXPECT_EQ(s.notesConverted, QList<std::int64_t>({1}));
    ASSERT_TRUE(s.verification.has_value());
    EXPECT_EQ(s.verification->diaries.doubled, 1);
    EXPECT_EQ(s.verification->diaries.missing, 0);
    QStringList notes;
    for (const migration::RowDifference& d : s.verification->differences)
        if (d.table == "CARTELLE")
            notes << QString("%1 %2").arg(static_cast<int>(d.kind)).arg(d.keyText());
    EXPECT_EQ(notes,
              QStringList({QString("%1 CODICE_CLIENTE=1, NUMERO_CARTELLA=%2")
                               .arg(static_cast<int>(migration::RowDifference::Kind::NotesDoubled))
                               .arg(one(target.connection(),
                                        "select first 1 numero_cartella from cartelle "
                                        "where codice_cliente = 1 order by data_apertura desc"))}));
}

// A trial runs the whole import and undoes it: the summary is the real run's
// and the target, generators included, is as before.
TEST_F(PatientImport, ATrialRunWritesNothingAndTellsWhatTheRunWould) {
    run(target.connection(), {"set generator img_id_gen to 40"});
    const QStringList before = snapshot(target.connection());
    options.dryRun = true;
    const migration::ImportSummary trial = module.ImportaPazienti(options);
    EXPECT_EQ(snapshot(target.connection()), before);
    EXPECT_TRUE(trial.dryRun);
    EXPECT_TRUE(trial.completed());
    // Nothing stayed in the target to compare.
    EXPECT_FALSE(trial.verification.has_value());

    options.dryRun = false;
    const migration::ImportSummary real = module.ImportaPazienti(options);
    EXPECT_FALSE(real.dryRun);
    ASSERT_TRUE(real.verification.has_value());
    EXPECT_TRUE(real.verification->clean());
    const auto described = [](const migration::ImportSummary& s) {
        QStringList d;
        for (const migration::TableCount& t : s.tables)
            d << QString("%1 %2 %3 %4").arg(t.table).arg(t.read).arg(t.stored).arg(t.refused);
        for (const migration::RefusedRow& r : s.refused)
            d << r.table + " " + r.keyText() + " " + r.cause;
        for (const migration::GeneratorValue& g : s.generators)
            d << QString("%1=%2").arg(g.generator).arg(g.value);
        d << QString("notes %1 / %2 / %3")
                 .arg(s.notesConverted.size())
                 .arg(s.notesWithoutChart.size())
                 .arg(s.notesPatientNotInTarget.size());
        d << s.finalMessage;
        return d;
    };
    EXPECT_EQ(described(trial), described(real));
    // Left ahead (as by a run killed before), it is brought back to the
    // highest image key first, so the images get the keys of an unbroken run.
    EXPECT_EQ(generator("img_id_gen"), "2");
}

TEST_F(PatientImport, NotesReachPatientsTheTargetHeldBeforeTheRun) {
    options.allowNonEmptyTarget = true;
    run(target.connection(),
        {"insert into anagrafica values (8, 'Esistente', null, null)",
         "insert into cartelle values (80, 8, '2019-01-01', null, 'Vecchio')"});
    run(source.connection(), {"insert into note values (7, 8, '2023-03-04', 'Nota')"});
    const migration::ImportSummary s = module.ImportaPazienti(options);
    EXPECT_EQ(
        one(target.connection(), "select note_cliniche from cartelle where numero_cartella = 80"),
        "Vecchio\r\n04/03/2023 Nota\r\n");
    EXPECT_TRUE(s.notesConverted.contains(8));
    EXPECT_EQ(generator("cod_an_gen"), "8");
}

TEST_F(PatientImport, RunsInAWorkerThreadAndReportsFromIt) {
    std::thread::id reportedFrom;
    module.progress = [&](const migration::ImportProgress&) {
        reportedFrom = std::this_thread::get_id();
    };
    migration::ImportSummary s;
    QString error;
    std::thread worker([&] {
        try {
            s = module.ImportaPazienti(options);
        } catch (const db::DbError& e) {
            error = e.message();
        }
    });
    const std::thread::id workerId = worker.get_id();
    worker.join();
    EXPECT_EQ(error, QString());
    EXPECT_TRUE(s.completed());
    EXPECT_EQ(reportedFrom, workerId);
    EXPECT_EQ(rows(target.connection(), "select count(*) from cartelle"), QStringList({"5"}));
}

} // namespace

namespace {

// Each patient's notes come in the order the source stores them, neither by
// date nor by key, whether or not the source has an index on the code.
TEST_F(PatientImport, NotesKeepTheOrderTheSourceStoresThem) {
    for (const bool indexed : {true, false}) {
        SCOPED_TRACE(indexed ? "index on the code" : "no index");
        qvtest::TempFirebird src;
        qvtest::TempFirebird dst;
        run(src.connection(), {"create table note (id integer, codice_cliente integer, data date,"
                               " testo varchar(200))"});
        if (indexed)
            run(src.connection(), {"create index note_cliente on note (codice_cliente)"});
        // Interleaved patients, keys and dates going down: only the storage
        // order is left to tell the notes apart. Enough notes for record
        // numbers past 255, whose db_keys sort otherwise than the numbers.
        const int count = 900;
        src.connection().execute(QString("execute block as declare i integer = 0; begin"
                                         " while (i < %1) do begin"
                                         " insert into note values (10000 - :i, mod(:i, 3) + 1,"
                                         " dateadd(-:i day to date '2040-01-01'), 'n' || :i);"
                                         " i = i + 1; end end")
                                     .arg(count));
        run(dst.connection(),
            {"create table anagrafica (codice_cliente integer not null primary key)",
             "create table cartelle (numero_cartella integer not null primary key,"
             " codice_cliente integer, data_apertura date, note_cliniche blob sub_type 1)",
             "insert into anagrafica values (1)", "insert into anagrafica values (2)",
             "insert into anagrafica values (3)",
             "insert into cartelle values (10, 1, '2020-01-01', null)",
             "insert into cartelle values (20, 2, '2020-01-01', null)",
             "insert into cartelle values (30, 3, '2020-01-01', null)"});
        ImportModule m;
        m.IBDatabaseKD.setParams(src.params());
        m.IBDatabaseKD.connect();
        m.IBDatabaseFile.setParams(dst.params());
        m.IBDatabaseFile.connect();
        m.ConvertiNote();
        QStringList expected;
        for (int patient = 1; patient <= 3; ++patient) {
            QString diary;
            for (int i = patient - 1; i < count; i += 3)
                diary += QDate(2040, 1, 1).addDays(-i).toString("dd/MM/yyyy") +
                         QString(" n%1\r\n").arg(i);
            expected << QString("%1|%2").arg(patient * 10).arg(diary);
        }
        EXPECT_EQ(rows(dst.connection(), "select numero_cartella, note_cliniche from cartelle "
                                         "order by 1"),
                  expected);
        m.IBDatabaseKD.disconnect();
        m.IBDatabaseFile.disconnect();
    }
}

// A target that lists a code twice, or holds a patient without a code (read
// as 0), gives each listing the notes once, and the progress walks the
// target's patients to the end.
TEST_F(PatientImport, EachListingOfAPatientGetsTheNotesOnce) {
    run(target.connection(),
        {"drop table anagrafica",
         "create table anagrafica (codice_cliente integer, cognome varchar(30), nome varchar(30))",
         "insert into anagrafica values (2, 'Bianchi', 'Anna')",
         "insert into anagrafica values (null, 'Senza codice', null)",
         "insert into cartelle values (95, 0, '2022-01-01', null, 'Zero')"});
    options.allowNonEmptyTarget = true;
    std::int64_t lastDone = -1, lastTotal = -1;
    module.progress = [&](const migration::ImportProgress& p) {
        if (p.table == "note") {
            EXPECT_GE(p.done, lastDone);
            lastDone = p.done;
            lastTotal = p.total;
        }
    };
    const migration::ImportSummary s = module.ImportaPazienti(options);
    EXPECT_EQ(rows(target.connection(), "select numero_cartella, note_cliniche from cartelle "
                                        "order by 1"),
              QStringList({"10|Vecchio diario",
                           "11|Diario X\r\n01/06/2023 Prima nota\r\n15/07/2023 Seconda nota\r\n",
                           "20| Senza data\r\n Senza data\r\n", "30|Solo diario",
                           "50|02/02/2022 \r\n", "95|Zero\r\n02/02/2022 Paziente escluso\r\n"}));
    EXPECT_EQ(s.notesConverted, QList<std::int64_t>({0, 1, 2, 5}));
    EXPECT_EQ(s.notesWithoutChart, QList<std::int64_t>({4}));
    // Eight patients listed: six copied (one refused), one twice, one without code.
    EXPECT_EQ(lastTotal, 8);
    EXPECT_EQ(lastDone, 8);
}

} // namespace

namespace {

// Each table's progress is reported against the rows the copy then reads,
// counted beside the copy.
TEST_F(PatientImport, EachTableIsReportedAgainstTheRowsItReads) {
    QMap<QString, std::int64_t> totals;
    module.progress = [&](const migration::ImportProgress& p) { totals[p.table] = p.total; };
    const migration::ImportSummary s = module.ImportaPazienti(options);
    ASSERT_EQ(s.tables.size(), 5);
    for (const migration::TableCount& t : s.tables) {
        EXPECT_GT(t.read, 0) << t.table.toStdString();
        EXPECT_EQ(totals.value(t.table, -1), t.read) << t.table.toStdString();
    }
}

// A run cut short in the middle of a table lists that table with what it had
// done, so that its counts agree with the refused rows and the target.
TEST_F(PatientImport, ATableCutShortIsListedWithItsCountsSoFar) {
    struct Case {
        const char* name;
        bool stop; // a stop request instead of an error
        std::int64_t stored, refused;
    };
    run(target.connection(), {"drop table clinica",
                              // Too short for "Otturazione".
                              "create table clinica (autoid integer not null primary key,"
                              " codice_cliente integer, numero_cartella integer,"
                              " fatto varchar(1), prestazione varchar(9))",
                              "create exception guasto 'Guasto del server'",
                              "create trigger clinica_err for clinica before insert as begin"
                              " if (new.autoid = 103) then exception guasto; end"});
    run(source.connection(), {"insert into clinica values (103, 1, 11, '1', 'Visita')",
                              "insert into clinica values (104, 1, 11, '1', 'Visita')"});
    for (const Case& c : {Case{"error", false, 2, 1}, Case{"stop", true, 0, 0}}) {
        SCOPED_TRACE(c.name);
        module.progress = [&](const migration::ImportProgress& p) {
            if (c.stop && p.table == "CLINICA")
                module.requestStop();
        };
        if (c.stop)
            EXPECT_THROW(module.ImportaPazienti(options), migration::ImportStopped);
        else
            EXPECT_THROW(module.ImportaPazienti(options), db::DbError);
        const migration::ImportSummary& s = module.lastSummary();
        ASSERT_EQ(s.tables.size(), 3);
        EXPECT_TRUE(s.tables[1].complete);
        const migration::TableCount& cut = s.tables[2];
        EXPECT_EQ(cut.table, "CLINICA");
        EXPECT_FALSE(cut.complete);
        EXPECT_EQ(cut.stored, c.stored);
        EXPECT_EQ(cut.refused, c.refused);
        EXPECT_EQ(cut.read, c.stored + c.refused);
        EXPECT_EQ(s.refusedCount(), s.refused.size());
        // Counted, but undone with the rest of the run.
        for (const char* table : {"anagrafica", "cartelle", "clinica"})
            EXPECT_EQ(one(target.connection(), QString("select count(*) from %1").arg(table)), "0");
    }
}

} // namespace

// A source table read ahead of the writes that cannot be read to its end,
// or a stop while its reader is ahead, leaves the target as it was; a failing
// read stops the run at the row that failed, with the engine's message. The
// next run then goes through.
TEST_F(PatientImport, ACutWhileReadingAheadLeavesTheTargetAsItWas) {
    struct Case {
        const char* name;
        const char* change; // on the source; undone before the next run
        const char* undo;
        std::int64_t read; // CLINICA rows taken before the cut
    };
    const Case cases[] = {
        // Rows 100-102, then 1000 onwards: the 1504th fails.
        {"read fails part-way",
         "alter table clinica add quota computed by (1000 / (autoid - 2500))",
         "alter table clinica drop quota", 1503},
        {"stop", nullptr, nullptr, 0},
    };
    run(source.connection(), {"execute block as declare i integer = 1000; begin"
                              " while (i < 4000) do begin insert into clinica values"
                              " (:i, 1, 11, '1', 'Visita ' || :i); i = i + 1; end end"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = snapshot(target.connection());
        if (c.change)
            source.connection().execute(c.change);
        module.progress = [&](const migration::ImportProgress& p) {
            if (!c.change && p.table == "CLINICA" && p.done == 0) {
                // Room for the reader to fill its queue first.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                module.requestStop();
            }
        };
        try {
            module.ImportaPazienti(options);
            FAIL() << "the run went through";
        } catch (const migration::ImportStopped&) {
            EXPECT_FALSE(c.change);
        } catch (const db::DbError& e) {
            EXPECT_TRUE(c.change);
            EXPECT_TRUE(e.hasCode(335544778)) << e.message().toStdString(); // divide by zero
        }
        EXPECT_EQ(snapshot(target.connection()), before);
        const migration::ImportSummary& s = module.lastSummary();
        ASSERT_EQ(s.tables.size(), 3);
        EXPECT_EQ(s.tables[2].table, "CLINICA");
        EXPECT_FALSE(s.tables[2].complete);
        EXPECT_EQ(s.tables[2].read, c.read);

        if (c.undo)
            source.connection().execute(c.undo);
        module.progress = nullptr;
        const migration::ImportSummary done = module.ImportaPazienti(options);
        EXPECT_TRUE(done.completed());
        EXPECT_EQ(one(target.connection(), "select count(*) from clinica"), "3003");
        run(target.connection(),
            {"delete from immagini", "delete from contab", "delete from clinica",
             "delete from cartelle", "delete from anagrafica"});
    }
}

// A stop once the notes step has begun ends the run there as stopped, with
// the target, diaries and generators as they were.
TEST_F(PatientImport, AStopDuringTheNotesLeavesTheTargetAsItWas) {
    options.allowNonEmptyTarget = true;
    run(target.connection(),
        {"insert into anagrafica values (8, 'Esistente', null, null)",
         "insert into cartelle values (80, 8, '2019-01-01', null, 'Vecchio')"});
    run(source.connection(), {"insert into note values (7, 8, '2023-03-04', 'Nota')"});
    const QStringList before = snapshot(target.connection());
    QStringList steps;
    module.progress = [&](const migration::ImportProgress& p) {
        if (steps.isEmpty() || steps.last() != p.table)
            steps << p.table;
        if (p.table == "note")
            module.requestStop();
    };
    EXPECT_THROW(module.ImportaPazienti(options), migration::ImportStopped);
    EXPECT_EQ(steps.last(), "note");
    EXPECT_EQ(snapshot(target.connection()), before);
    const migration::ImportSummary& s = module.lastSummary();
    EXPECT_FALSE(s.completed());
    EXPECT_TRUE(s.notesConverted.isEmpty());
}

TEST_F(PatientImport, AStopDuringTheComparisonKeepsTheCompletedImport) {
    module.progress = [&](const migration::ImportProgress& p) {
        if (p.table.startsWith("verifica"))
            module.requestStop();
    };
    const migration::ImportSummary s = module.ImportaPazienti(options);
    EXPECT_TRUE(s.completed());
    EXPECT_FALSE(s.verification.has_value());
    EXPECT_EQ(s.verificationError, "Verification stopped.");
    EXPECT_FALSE(s.clean());
    EXPECT_EQ(rows(target.connection(), "select count(*) from anagrafica"), QStringList({"5"}));
}

// A run that dies right after its commit leaves a whole target: its
// generators were brought to the highest keys before the commit, so the
// target product's next inserts take new keys, and the comparison finds no
// generator behind.
TEST_F(PatientImport, ARunThatDiesRightAfterTheCommitLeavesTheGeneratorsSet) {
    module.afterCommit = [] { throw std::runtime_error("the process dies here"); };
    EXPECT_THROW(module.ImportaPazienti(options), std::runtime_error);
    module.afterCommit = nullptr;

    EXPECT_EQ(rows(target.connection(), "select count(*) from anagrafica"), QStringList({"5"}));
    EXPECT_EQ(generator("cod_an_gen"), "5");
    EXPECT_EQ(generator("cod_clin_gen"), "102");
    EXPECT_EQ(generator("cod_contab_gen"), "201");
    EXPECT_EQ(generator("img_id_gen"),
              one(target.connection(), "select max(autoid) from immagini"));
    EXPECT_EQ(generator("doc_id_gen"), "7");
    EXPECT_TRUE(migration::generatorsBehind(target.connection()).isEmpty());
}

// A stop that comes as the run commits lets the import complete, and the
// comparison it asked for is said not to have run: the run is not clean.
TEST_F(PatientImport, AStopAtTheCommitSaysTheComparisonDidNotRun) {
    module.afterCommit = [&] { module.requestStop(); };
    const migration::ImportSummary s = module.ImportaPazienti(options);
    EXPECT_TRUE(s.completed());
    EXPECT_FALSE(s.verification.has_value());
    EXPECT_EQ(s.verificationError, "Verification stopped.");
    EXPECT_NE(migration::exitStatus(s), migration::AllStored);
    EXPECT_EQ(rows(target.connection(), "select count(*) from anagrafica"), QStringList({"5"}));
}

// The comparison reports each generator below its table's highest key, with
// the value it should have.
TEST_F(PatientImport, AGeneratorSetBackIsFoundBehind) {
    module.ImportaPazienti(options);
    target.connection().execute("set generator cod_contab_gen to 3");
    const QList<migration::RowDifference> behind = migration::generatorsBehind(target.connection());
    ASSERT_EQ(behind.size(), 1);
    EXPECT_EQ(behind[0].kind, migration::RowDifference::Kind::GeneratorBehind);
    EXPECT_EQ(behind[0].column, "COD_CONTAB_GEN");
    EXPECT_EQ(behind[0].actual, "3");
    EXPECT_EQ(behind[0].expected, "201");
}

// A stop at the generator step, as the window's "Sì" gives it (the run held
// at its commit, then stopped from another thread) or as Ctrl-C does (a stop
// from another thread, or one left pending on the target's link), and a
// second stop during the undo: the target's rows and all seven generators
// are as they were, every time. A stop that finds the commit sent lets the
// import complete.
TEST_F(PatientImport, AStopAtTheGeneratorStepLeavesEveryGeneratorAsItWas) {
    enum class Way { Question, OtherThread, Pending };
    struct Case {
        const char* name;
        Way way;
        bool stopAgainWhileUndoing;
    };
    const Case cases[] = {
        {"the question's yes", Way::Question, false},
        {"the question's yes, then a second stop", Way::Question, true},
        {"a stop from another thread", Way::OtherThread, false},
        {"a cancel left pending", Way::Pending, false},
    };
    run(target.connection(), {"set generator img_id_gen to 40", "set generator cod_an_gen to 2",
                              "set generator cod_id_note to 9"});
    target.connection().disconnect();
    const QStringList before = snapshot(target.connection());
    target.connection().disconnect();
    for (const Case& c : cases) {
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(QString("%1, run %2").arg(c.name).arg(i).toStdString());
            std::promise<void> notesDone;
            module.progress = [&](const migration::ImportProgress& p) {
                if (p.table != "note" || p.done != p.total)
                    return;
                if (c.way == Way::Question)
                    EXPECT_FALSE(module.holdRun());
                if (c.way == Way::Pending)
                    module.requestStop();
                notesDone.set_value();
            };
            int stopsDuringUndo = 0;
            module.undoing = [&] {
                if (c.stopAgainWhileUndoing && stopsDuringUndo++ == 0)
                    module.requestStop();
            };
            auto importing =
                std::async(std::launch::async, [&] { return module.ImportaPazienti(options); });
            notesDone.get_future().wait();
            if (c.way == Way::Question) {
                while (!module.runHeld())
                    std::this_thread::yield();
                module.requestStop();
            } else if (c.way == Way::OtherThread) {
                module.requestStop();
            }
            bool stopped = false;
            try {
                importing.get();
            } catch (const migration::ImportStopped&) {
                stopped = true;
            }
            const migration::ImportSummary& s = module.lastSummary();
            if (c.way != Way::OtherThread || stopped) {
                EXPECT_TRUE(stopped);
                EXPECT_TRUE(s.generatorsNotRestored.isEmpty());
                EXPECT_EQ(snapshot(target.connection()), before);
            } else {
                // The stop came once the commit was sent.
                EXPECT_TRUE(s.completed());
                EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "5");
                run(target.connection(),
                    {"delete from immagini", "delete from contab", "delete from clinica",
                     "delete from cartelle", "delete from anagrafica",
                     "set generator cod_an_gen to 2", "set generator cod_clin_gen to 0",
                     "set generator cod_contab_gen to 0", "set generator img_id_gen to 40",
                     "set generator cod_id_note to 9", "set generator doc_id_gen to 0"});
                EXPECT_EQ(snapshot(target.connection()), before);
            }
            target.connection().disconnect();
        }
    }
}

namespace {

// The kind of guard a run met, or "none" when it ran.
QString guardMet(ImportModule& module, const migration::RunOptions& options) {
    try {
        module.ImportaPazienti(options);
    } catch (const migration::GuardError& e) {
        return e.kind() == migration::GuardError::Kind::TargetBusy           ? "busy"
               : e.kind() == migration::GuardError::Kind::TargetInBackupMode ? "backup mode"
                                                                             : "other guard";
    }
    return "none";
}

} // namespace

// The trial runs on a copy, which holds no other program's writes: it still
// meets them on the target itself, as the real run does.
TEST_F(PatientImport, ATrialMeetsAnotherProgramsUncommittedWritesAsTheRunDoes) {
    db::Connection other(target.params());
    other.connect();
    other.beginTransaction({});
    other.execute("insert into anagrafica (codice_cliente, cognome) values (99, 'Altro')");
    for (const bool trial : {true, false}) {
        SCOPED_TRACE(trial ? "trial" : "run");
        options.dryRun = trial;
        EXPECT_EQ(guardMet(module, options), "busy");
    }
    other.rollbackTransaction();
    options.dryRun = true;
    EXPECT_EQ(guardMet(module, options), "none");
}

// A target left in the engine's backup mode (a backup under way, or one cut
// short) would take the run into the file beside it: refused by the run and
// by the trial, the target then as it was; once the backup ends, the run
// writes into the file itself.
TEST_F(PatientImport, ATargetInBackupModeIsRefusedUntilTheBackupEnds) {
    run(target.connection(), {"alter database begin backup"});
    const QStringList before = snapshot(target.connection());
    for (const bool trial : {true, false}) {
        SCOPED_TRACE(trial ? "trial" : "run");
        options.dryRun = trial;
        EXPECT_EQ(guardMet(module, options), "backup mode");
    }
    EXPECT_EQ(snapshot(target.connection()), before);
    run(target.connection(), {"alter database end backup"});
    options.dryRun = false;
    EXPECT_EQ(guardMet(module, options), "none");
    EXPECT_FALSE(QFile::exists(target.path() + ".delta"));
    EXPECT_EQ(one(target.connection(), "select mon$backup_state from mon$database"), "0");
    EXPECT_EQ(one(target.connection(), "select count(*) from anagrafica"), "5");
}

// A copy that cannot be made is the trial's own fault, named with its
// folder, and never sends the trial onto the target itself.
TEST_F(PatientImport, ACopyThatCannotBeMadeIsTheTrialsOwnFault) {
    const QStringList before = snapshot(target.connection());
    const QByteArray saved = qgetenv("TMPDIR");
    const QString missing = target.dir() + "/no-such-folder";
    qputenv("TMPDIR", missing.toUtf8());
    options.dryRun = true;
    try {
        module.ImportaPazienti(options);
        ADD_FAILURE() << "the trial ran without its copy";
    } catch (const migration::TrialCopyFailed& e) {
        EXPECT_EQ(QDir(e.folder()), QDir(missing)) << e.folder().toStdString();
    }
    if (saved.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", saved);
    EXPECT_EQ(snapshot(target.connection()), before);
    EXPECT_TRUE(module.IBDatabaseFile.connected());
}

namespace {

// Every phase a run goes through is timed and reported; one it skips is not.
TEST_F(PatientImport, TellsWhereItsTimeWentPhaseByPhase) {
    const struct {
        const char* name;
        bool dryRun;
        QStringList phases;
    } cases[] = {
        // The trial first: it leaves the target empty for the run.
        {"trial", true, {"read", "convert", "write", "notes"}},
        {"run", false, {"read", "convert", "write", "notes", "generators", "commit", "proof"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options.dryRun = c.dryRun;
        const auto start = std::chrono::steady_clock::now();
        const migration::ImportSummary s = module.ImportaPazienti(options);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        migration::ReportRun report;
        report.command = "pazienti";
        const QJsonObject phases = migration::reportJson(report, s)["phases"].toObject();
        EXPECT_EQ(QStringList(phases.keys()).size(), c.phases.size())
            << phases.keys().join(' ').toStdString();
        double mainThread = 0;
        for (const QString& name : c.phases) {
            SCOPED_TRACE(name.toStdString());
            const QJsonObject p = phases[name].toObject();
            ASSERT_TRUE(p.contains("wall"));
            EXPECT_GT(p["wall"].toDouble(), 0);
            EXPECT_GE(p["cpu"].toDouble(), 0);
            mainThread += p["wall"].toDouble();
        }
        // One phase at a time on the run's thread: together no longer than the run.
        EXPECT_LE(mainThread, elapsed);
    }
}

} // namespace
