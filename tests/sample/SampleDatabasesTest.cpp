// SPDX-License-Identifier: Apache-2.0

#include "sample/SampleDatabases.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "sample/PatientFileGenerator.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using namespace sample;

namespace {

// The row-count test reruns PatientFileGenerator with these two values and expects the same
// totals, so they must match what SetUpTestSuite passes to createSampleDatabases.
constexpr int Patients = 60;
constexpr std::uint64_t Seed = 9;

// Connection string for every database opened here: key=value pairs separated by CRLF, the FB
// driver, the SYSDBA user and character set NONE.
QString connectionText(const QString& path) {
    return QStringLiteral("Database=%1\r\nDriverID=FB\r\nuser_name=SYSDBA\r\nCharacterSet=NONE")
        .arg(path);
}

// One set of sample databases for the whole suite: making them is the slow part.
class SampleDatabases : public ::testing::Test {
protected:
    // Runs once per suite. The folder and summary are static heap objects so they outlive every
    // test, and they are freed in TearDownTestSuite, the summary first. Deleting the QTemporaryDir
    // removes the folder and its files.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        SampleSettings settings;
        settings.folder = dir_->path();
        settings.patients = Patients;
        settings.seed = Seed;
        summary_ = new SampleSummary(createSampleDatabases(settings));
    }
    static void TearDownTestSuite() {
        delete summary_;
        delete dir_;
    }
    static QString file(const char* name) { return QDir(dir_->path()).filePath(name); }
    static std::int64_t count(db::Connection& c, const QString& table) {
        db::Query q(c, QStringLiteral("select count(*) from ") + table);
        return q.firstInt();
    }

    static QTemporaryDir* dir_;
    static SampleSummary* summary_;
};
QTemporaryDir* SampleDatabases::dir_ = nullptr;
SampleSummary* SampleDatabases::summary_ = nullptr;

// Stores one source row into a target table the way the import pairs
// columns: by name without regard to case, non-null values only.
void copyRow(db::Query& source, db::Query& target) {
    // append() starts a new row in the target dataset. Fields the loop leaves alone stay
    // unassigned.
    target.append();
    // The loop walks the target's columns, not the source's. Source columns with no counterpart,
    // such as ID_RIGA against the recreated CODICI, are therefore skipped. Null values and missing
    // columns leave the target field unassigned.
    for (int i = 0; i < target.fieldCount(); ++i) {
        db::Field& t = target.field(i);
        if (db::Field* s = source.findField(t.name()); s && !s->isNull())
            t.setValue(s->asValue());
    }
    if (db::Field* f = target.findField(QStringLiteral("MOD_SCONTO")); f && !f->assigned())
        f->setText(QStringLiteral("0"));
    // Any db::DbError from the copy or the post propagates to expectCopy, which counts it as a
    // refusal.
    target.post();
}

} // namespace

// Four files must exist. Each source table must hold exactly the rows the generator yields for
// Patients patients. The config code tables must hold between 100 and 400 rows, and the old
// config's must hold some.
TEST_F(SampleDatabases, FilesHoldTheGeneratedRowCounts) {
    ASSERT_EQ(summary_->files.size(), 4);
    for (const QString& f : summary_->files)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();

    std::map<QString, std::int64_t> expected;
    // A fresh generator with the same seed, stepped Patients times, replays the rows the suite's
    // databases were built from.
    PatientFileGenerator generator(Seed);
    for (int p = 0; p < Patients; ++p) {
        const PatientRows rows = generator.next();
        // Rows are summed per table name across all patients. For example, 60 patients with 2 rows
        // each in one table give an expected total of 120.
        for (int t = 0; t < SourceTableCount; ++t)
            expected[PatientFileGenerator::table(static_cast<SourceTable>(t)).name] +=
                static_cast<std::int64_t>(rows.tables[t].size());
    }
    db::Connection source(connectionText(file("kardelo_pazienti.fdb")));
    source.connect();
    for (const auto& [table, rows] : expected) {
        // Every table must have received rows, so an empty table cannot pass by matching an
        // expected zero.
        EXPECT_GT(rows, 0) << table.toStdString();
        EXPECT_EQ(count(source, table), rows) << table.toStdString();
    }

    db::Connection config(connectionText(file("kardelo_config.fdb")));
    config.connect();
    for (const char* table : {"CODICI", "CODICI2", "CODICI_ORTO"}) {
        EXPECT_GE(count(config, table), 100) << table;
        EXPECT_LE(count(config, table), 400) << table;
    }
    db::Connection oldConfig(connectionText(file("quelvar_config.fdb")));
    oldConfig.connect();
    for (const char* table : {"CODICI", "CODICI2", "CODICI_ORTO"})
        EXPECT_GT(count(oldConfig, table), 0) << table;
}

TEST_F(SampleDatabases, TargetPatientFileIsEmptyWithGeneratorsAndKeyTrigger) {
    db::Connection target(connectionText(file("quelvar_pazienti.fdb")));
    target.connect();
    for (const char* table : {"ANAGRAFICA", "CARTELLE", "CLINICA", "CONTAB", "IMMAGINI", "SCLINICA",
                              "NOTE", "DOCUMENTI"})
        EXPECT_EQ(count(target, table), 0) << table;
    EXPECT_EQ(
        count(target, QStringLiteral("rdb$generators where rdb$generator_name in ('COD_AN_GEN', "
                                     "'COD_CLIN_GEN', 'SIMB_ID_GEN', 'COD_CONTAB_GEN', "
                                     "'COD_ID_NOTE', 'IMG_ID_GEN', 'DOC_ID_GEN')")),
        7);
    db::Query charset(target, QStringLiteral("select rdb$character_set_name from rdb$database"));
    charset.open();
    EXPECT_EQ(charset.field(0).asText().trimmed(), QStringLiteral("WIN1252"));

    // The trigger gives an image without a key the generator's next value.
    target.execute(QStringLiteral("set generator img_id_gen to 41"));
    target.execute(QStringLiteral("insert into immagini (codice_cliente, numero_cartella, "
                                  "file_name) values (1, 1, 'a.jpg')"));
    target.execute(QStringLiteral(
        "insert into immagini (autoid, codice_cliente, numero_cartella) values (7, 1, 1)"));
    db::Query keys(target, QStringLiteral("select autoid from immagini order by autoid"));
    keys.open();
    std::vector<std::int64_t> got;
    for (; !keys.eof(); keys.next())
        got.push_back(keys.field(0).asInt());
    EXPECT_EQ(got, (std::vector<std::int64_t>{7, 42}));
    target.execute(QStringLiteral("delete from immagini"));
}

// The source database's default character set is NONE, so texts are compared as raw bytes through
// asBytes, not as decoded strings.
TEST_F(SampleDatabases, SourceTextsAreWindows1252Bytes) {
    db::Connection source(connectionText(file("kardelo_pazienti.fdb")));
    source.connect();
    db::Query charset(source, QStringLiteral("select rdb$character_set_name from rdb$database"));
    charset.open();
    EXPECT_EQ(charset.field(0).asText().trimmed(), QStringLiteral("NONE"));

    struct Case {
        const char* sql;
        QByteArray bytes;
    };
    // Each query finds a row by the ASCII start of its text. startsWith then checks only the
    // expected leading bytes, so the rest of the text may vary.
    const Case cases[] = {
        {"select indirizzo from anagrafica where indirizzo like 'Piazza della Libert%'",
         "Piazza della Libert\xE0"},
        {"select testo from note where testo like 'Ha saldato il conto di %'",
         "Ha saldato il conto di \x80 120,00."},
        {"select descrizione from clinica where descrizione like 'Otturazione in composito%'",
         "Otturazione in composito \x96 "},
    };
    for (const Case& c : cases) {
        db::Query q(source, QString::fromLatin1(c.sql));
        q.open();
        // ASSERT, because reading field(0) of an empty result would say nothing about the bytes.
        ASSERT_FALSE(q.eof()) << c.sql;
        EXPECT_TRUE(q.field(0).asBytes().startsWith(c.bytes))
            << c.sql << ": " << q.field(0).asBytes().toHex().toStdString();
    }
}

// One copy case: the source rows of table matching where, how many of the first stored + refused
// of them the target must accept and how many it must refuse.
struct Refusal {
    const char* table;
    const char* where;
    int stored;
    int refused;
    const char* because;          // part of the target's message for the refused rows
    const char* filled = nullptr; // a target column the stored rows must have filled
};

// Copies the first stored + refused source rows that match, one by one.
void expectCopy(db::Connection& source, db::Connection& target, const Refusal& c) {
    SCOPED_TRACE(std::string(c.table) + " where " + c.where);
    // For example, stored 1 and refused 1 give "select first 2 * from cartelle where ...". %1 is
    // filled first by the count, then %2 and %3 by the table and filter.
    db::Query rows(source, QStringLiteral("select first %1 * from %2 where %3")
                               .arg(c.stored + c.refused)
                               .arg(QLatin1String(c.table), QLatin1String(c.where)));
    // An open dataset on the whole target table, used only to append the copied rows.
    db::Query into(target, QStringLiteral("select * from ") + QLatin1String(c.table));
    int stored = 0, refused = 0;
    for (rows.open(); !rows.eof(); rows.next()) {
        try {
            copyRow(rows, into);
            ++stored;
        } catch (const db::DbError& e) {
            // Drops the row the failed copy left pending, so the next append starts from a clean
            // state.
            into.cancel();
            ++refused;
            // Only reached on a refusal. Cases that expect no refusals give an empty reason that
            // is never tested.
            EXPECT_TRUE(e.message().contains(QLatin1String(c.because))) << e.what();
        }
    }
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(refused, c.refused);
    // Checks that a column whose name differs in case between the two databases still got a value
    // in every stored row.
    if (c.filled) {
        db::Query filled(target, QStringLiteral("select count(*) from %1 where %2 is not null")
                                     .arg(QLatin1String(c.table), QLatin1String(c.filled)));
        EXPECT_EQ(filled.firstInt(), c.stored) << c.filled;
    }
    // Emptying the table between cases keeps one case's stored rows from counting in the next, or
    // from colliding with its keys.
    target.execute(QStringLiteral("delete from ") + QLatin1String(c.table));
}

// The rows planted in the source are refused by the target's own rules, for
// the reason they were planted, while ordinary rows are stored.
TEST_F(SampleDatabases, TargetPatientFileRefusesThePlantedRows) {
    // The work happens on a copy, so the suite's target file stays empty for the other tests.
    QTemporaryDir scratch;
    const QString copy = QDir(scratch.path()).filePath("target.fdb");
    ASSERT_TRUE(QFile::copy(file("quelvar_pazienti.fdb"), copy));
    db::Connection source(connectionText(file("kardelo_pazienti.fdb")));
    db::Connection target(connectionText(copy));
    source.connect();
    target.connect();

    const char* const Truncated = "string right truncation";
    // For example, in the duplicate chart case two matching rows are read: the first is stored and
    // the second is refused with a message naming PK_CARTELLE.
    const Refusal cases[] = {
        {"anagrafica", "codice_cliente = 1", 1, 0, ""},
        // EMAIL here, "Email" there
        {"anagrafica", "email like '%@%' and char_length(cognome) <= 40", 1, 0, "", "\"Email\""},
        {"anagrafica", "char_length(cognome) > 40", 0, 1, Truncated},
        {"anagrafica", "cognome is null", 0, 1, "COGNOME"},
        {"cartelle", "data_apertura is null", 0, 1, "DATA_APERTURA"},
        {"cartelle", "mod_sconto = 'S'", 0, 1, "MOD_SCONTO"},
        {"cartelle", "mod_sconto is null and data_apertura is not null", 1, 0, ""},
        // Two patients' charts under one number: the second is a duplicate key.
        {"cartelle",
         "exists (select 1 from cartelle d where d.numero_cartella = cartelle.numero_cartella "
         "and d.codice_cliente <> cartelle.codice_cliente)",
         1, 1, "PK_CARTELLE"},
        {"clinica", "char_length(descrizione) > 60", 0, 1, Truncated},
        {"clinica", "codice_cliente is null", 0, 1, "CODICE_CLIENTE"},
        {"clinica", "fatto = '2'", 0, 1, "CK_CLINICA_FATTO"}, // unless the import maps it
        {"clinica", "fatto = '1' and char_length(descrizione) <= 60", 1, 0, ""},
        {"contab", "codice_cliente is null", 0, 1, "CODICE_CLIENTE"},
        {"contab", "char_length(descrizione) > 60", 0, 1, Truncated},
        {"immagini", "char_length(file_name) > 120", 0, 1, Truncated},
        // "Descrizione" here, DESCRIZIONE there
        {"immagini",
         "char_length(file_name) < 100 and numero_cartella is not null and \"Descrizione\" > ''", 1,
         0, "", "DESCRIZIONE"},
    };
    for (const Refusal& c : cases)
        expectCopy(source, target, c);
}

// The source price lists against the table the price-list import creates on
// the target's domains.
TEST_F(SampleDatabases, NewPriceListTableRefusesThePlantedRows) {
    // The copy's CODICI is replaced by the table the price-list import creates. That table's
    // columns use VALUTA, TIPOSPEC and BOOL, which must already exist in the copied config.
    QTemporaryDir scratch;
    const QString copy = QDir(scratch.path()).filePath("config.fdb");
    ASSERT_TRUE(QFile::copy(file("quelvar_config.fdb"), copy));
    db::Connection source(connectionText(file("kardelo_config.fdb")));
    db::Connection target(connectionText(copy));
    source.connect();
    target.connect();
    target.execute(QStringLiteral("drop table CODICI"));
    target.execute(QStringLiteral(
        "CREATE TABLE CODICI (TERAPIA\tVARCHAR(10) NOT NULL, PROGRESSIVO\tSMALLINT DEFAULT 0 NOT "
        "NULL,ID_COD\tINTEGER NOT NULL, DESCRIZIONE\tVARCHAR(60), "
        "PREZZO\tVALUTA,TEMPO\tVARCHAR(3), "
        "TIPO\tTIPOSPEC, CONVENZIONE\tBOOL,DOTTORE\tVARCHAR(2), PREZZOTOT\tVALUTA, ICONA SMALLINT, "
        "SCONV VARCHAR(6),SIGLACONV\tVARCHAR(8),NOTE VARCHAR(30), COSTOLAB VALUTA,COSTOMAT "
        "VALUTA,TIPOPERCOP Char(1),PERCOP SMALLINT,TEMPOTOT SMALLINT, PREZZO1 VALUTA,PREZZO2 "
        "VALUTA,ID_DOC1 INTEGER,ID_DOC2 INTEGER,ID_SIMB INTEGER,PREZZO_CONV VALUTA,ID_DOC3 "
        "integer, FtIva CHAR(1),ID_DOC4 integer,PRIMARY KEY (TERAPIA, PROGRESSIVO, ID_COD))"));

    const char* const Truncated = "string right truncation";
    // In the last case the two rows share TERAPIA, PROGRESSIVO and ID_COD but differ in ID_RIGA.
    // The first is stored and the second breaks the new primary key.
    const Refusal cases[] = {
        {"CODICI", "id_riga = 1", 1, 0, ""},
        {"CODICI", "char_length(terapia) > 10", 0, 1, Truncated},
        {"CODICI", "id_cod is null", 0, 1, "ID_COD"},
        {"CODICI", "convenzione = 'S'", 0, 1, "CONVENZIONE"},
        {"CODICI", "char_length(descrizione) > 60", 0, 1, Truncated},
        {"CODICI", "char_length(note) > 30", 0, 1, Truncated},
        {"CODICI",
         "exists (select 1 from CODICI d where d.terapia = CODICI.terapia and d.progressivo = "
         "CODICI.progressivo and d.id_cod = CODICI.id_cod and d.id_riga <> CODICI.id_riga)",
         1, 1, "PRIMARY"},
    };
    for (const Refusal& c : cases)
        expectCopy(source, target, c);
}
