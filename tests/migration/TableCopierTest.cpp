// SPDX-License-Identifier: Apache-2.0

#include "migration/copy/TableCopier.h"
#include "MigrationTestSupport.h"
#include "common/Translations.h"
#include "db/DbError.h"
#include "migration/report/ImportStopped.h"
#include "migration/report/RefusalWording.h"
#include "migration/report/RefusedRowJson.h"
#include "migration/run/ImportModule.h"
#include "support/TempFirebird.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using migration::ImportModule;
using qvtest::one;
using qvtest::rows;
using qvtest::run;

namespace {

// A source and a target database wired to the module as the two patient
// files; each test writes its own small tables.
class TableCopier : public ::testing::Test {
protected:
    void SetUp() override {
        module.IBDatabaseKD.setParams(source.params());
        module.IBDatabaseKD.connect();
        module.IBDatabaseFile.setParams(target.params());
        module.IBDatabaseFile.connect();
    }

    qvtest::TempFirebird source;
    qvtest::TempFirebird target;
    ImportModule module;
};

TEST_F(TableCopier, PairsColumnsByNameCarriesEmptyTextButNotNull) {
    run(source.connection(),
        {"create table persone (ID integer, \"Nome\" varchar(20), nota varchar(20),"
         " solo_sorgente integer, quota integer, creato date, sigla varchar(10))",
         "insert into persone values (1, 'Anna', '', 5, 7, '2020-01-01', 'AB')",
         "insert into persone values (2, null, null, 6, null, null, null)",
         "insert into persone values (3, 'Ugo', 'n', 7, 8, '2021-01-01', 'CD')"});
    run(target.connection(),
        {"create table PERSONE (nota varchar(20) default 'predefinita', nome varchar(20),"
         " id integer not null primary key, solo_target varchar(10) default 'x',"
         " senza_default varchar(5), quota integer default 3 not null,"
         " creato date default current_date, sigla varchar(10) default 'l''uno')"});

    db::Query to(module.IBDatabaseFile, "select * from persone");
    db::Query from(module.IBDatabaseKD, "select * from persone");
    module.CopiaTabella(to, from, QString());

    // "Nome" pairs with NOME; a null source value leaves the column to its
    // default (or null), the empty text is stored as it is; SOLO_SORGENTE has
    // nowhere to go.
    EXPECT_EQ(rows(target.connection(),
                   "select id, nome, nota, solo_target, senza_default, quota,"
                   " iif(creato = current_date, 'oggi', creato), sigla from persone order by id"),
              QStringList({"1|Anna||x|<null>|7|2020-01-01|AB",
                           "2|<null>|predefinita|x|<null>|3|oggi|l'uno",
                           "3|Ugo|n|x|<null>|8|2021-01-01|CD"}));
    EXPECT_FALSE(to.isOpen());
    EXPECT_FALSE(from.isOpen());
    const migration::ImportSummary& s = module.lastSummary();
    ASSERT_EQ(s.tables.size(), 1);
    EXPECT_EQ(s.tables[0].table, "PERSONE");
    EXPECT_EQ(s.tables[0].read, 3);
    EXPECT_EQ(s.tables[0].stored, 3);
    EXPECT_EQ(s.tables[0].refused, 0);
}

TEST_F(TableCopier, EmptySourceStoresNothing) {
    run(source.connection(), {"create table clinica (autoid integer)"});
    // FATTO is missing: the correction is never reached without rows.
    run(target.connection(), {"create table clinica (autoid integer)"});

    db::Query to(module.IBDatabaseFile, "select * from clinica");
    db::Query from(module.IBDatabaseKD, "select * from clinica");
    module.CopiaTabella(to, from, "clinica");

    EXPECT_TRUE(rows(target.connection(), "select * from clinica").isEmpty());
    EXPECT_FALSE(to.isOpen());
    EXPECT_FALSE(from.isOpen());
    EXPECT_EQ(module.lastSummary().tables.at(0).read, 0);
}

struct FattoCase {
    const char* tag;
    const char* fatto; // nullptr: null
    const char* expected;
};

TEST_F(TableCopier, ClinicaTurnsFattoTwoIntoZeroOnly) {
    const std::vector<FattoCase> cases = {
        {"clinica", "2", "0"},   {"clinica", "1", "1"},          {"clinica", "0", "0"},
        {"clinica", "", ""},     {"clinica", nullptr, "<null>"}, {"clinica", " 2", " 2"},
        {"clinica", "2 ", "2 "}, {"Clinica", "2", "2"},          {"", "2", "2"},
        {"altro", "2", "2"},
    };
    run(source.connection(), {"create table clinica (autoid integer, fatto varchar(3))"});
    run(target.connection(), {"create table clinica (autoid integer, fatto varchar(3))"});
    for (const FattoCase& c : cases) {
        SCOPED_TRACE(
            QString("tag \"%1\", FATTO %2").arg(c.tag, c.fatto ? c.fatto : "null").toStdString());
        source.connection().execute("delete from clinica");
        db::Query ins(source.connection(), "insert into clinica values (1, :f)");
        ins.setParam("f", c.fatto ? db::Value::fromBytes(c.fatto) : db::Value::null());
        ins.execSql();
        target.connection().execute("delete from clinica");

        db::Query to(module.IBDatabaseFile, "select * from clinica");
        db::Query from(module.IBDatabaseKD, "select * from clinica");
        module.CopiaTabella(to, from, c.tag);
        EXPECT_EQ(qvtest::one(target.connection(), "select fatto from clinica"), c.expected);
    }
}

TEST_F(TableCopier, ImmaginiTakeTheFirstSourceChartOfThePatientAndANewKey) {
    run(source.connection(),
        {"create table cartelle (numero_cartella integer, codice_cliente integer)",
         "insert into cartelle values (30, 7)", "insert into cartelle values (10, 7)",
         "insert into cartelle values (20, 8)", "insert into cartelle values (40, -1)",
         "create table immagini (autoid integer, codice_cliente integer,"
         " numero_cartella integer, file varchar(20))",
         "insert into immagini values (500, 7, 99, 'a.jpg')",
         "insert into immagini values (501, 8, null, 'b.jpg')",
         "insert into immagini values (502, 9, 5, 'c.jpg')",
         "insert into immagini values (503, -1, 5, 'd.jpg')"});
    run(target.connection(),
        {"create generator img_id_gen",
         "create table immagini (autoid integer, codice_cliente integer,"
         " numero_cartella integer, file varchar(20))",
         "create trigger immagini_bi for immagini before insert as begin"
         " if (new.autoid is null) then new.autoid = gen_id(img_id_gen, 1); end"});
    module.CopiaTabella(module.IBImg, module.IBImgKD, "immagini");
    // Patient 9 has no chart: 0. Codes below 1 are looked up like any other.
    EXPECT_EQ(rows(target.connection(),
                   "select autoid, numero_cartella, file from immagini order by file"),
              QStringList({"1|30|a.jpg", "2|20|b.jpg", "3|0|c.jpg", "4|40|d.jpg"}));
}

struct CorrectionCase {
    const char* name;
    const char* tag;
    QStringList source; // statements
    const char* target; // the table's creation, after its domains (";\n" apart)
    const char* read;   // what the target then holds, in order
    QStringList expected;
};

// The corrections each table tag makes while its rows are copied; the new
// chart's MOD_SCONTO comes from the dataset's new-record event.
TEST_F(TableCopier, EachTableGetsItsCorrection) {
    const std::vector<CorrectionCase> cases = {
        {"a new chart gets MOD_SCONTO 0 unless the source has one",
         "",
         {"create table cartelle (numero_cartella integer, mod_sconto varchar(2))",
          "insert into cartelle values (1, null)", "insert into cartelle values (2, '5')"},
         "create table cartelle (numero_cartella integer not null primary key,"
         " mod_sconto varchar(2) default '9')",
         "select * from cartelle order by 1",
         {"1|0", "2|5"}},
        // A null TIPO reads as 0 even where the target's default then stores 1.
        {"contab marks paid where TIPO is 1",
         "contab",
         {"create table contab (autoid integer, tipo integer, pagato varchar(1))",
          "insert into contab values (1, 1, '0')", "insert into contab values (2, 1, null)",
          "insert into contab values (3, null, '0')", "insert into contab values (4, 2, null)"},
         "create table contab (autoid integer, tipo integer default 1, pagato varchar(1))",
         "select autoid, tipo, pagato from contab order by autoid",
         {"1|1|1", "2|1|1", "3|1|0", "4|2|<null>"}},
        {"codici sets PREZZOTOT from PREZZO",
         "codici",
         {"create table codici (id_cod integer, prezzo numeric(18,4), prezzotot numeric(18,4))",
          "insert into codici values (1, 12.3456, 99)", "insert into codici values (2, null, 5)",
          "insert into codici values (3, -0.5, null)"},
         "create table codici (id_cod integer, prezzo numeric(18,4), prezzotot numeric(18,4))",
         "select * from codici order by id_cod",
         {"1|12.3456|12.3456", "2|<null>|0.0000", "3|-0.5000|-0.5000"}},
    };
    // Each case has a table of its own in the fixture's two databases.
    for (const CorrectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        run(source.connection(), c.source);
        run(target.connection(), {c.target});
        const QString table = QString(c.target).section(' ', 2, 2);
        db::Query from(module.IBDatabaseKD, "select * from " + table);
        db::Query into(module.IBDatabaseFile, "select * from " + table);
        // The new-record event belongs to the module's own chart dataset.
        module.CopiaTabella(table == "cartelle" ? module.IBCart : into, from, c.tag);
        EXPECT_EQ(rows(target.connection(), c.read), c.expected);
    }
}

// A refused row as the report gives it: its key, the facts of its refusal
// and our words for them in English and Italian.
struct Refused {
    const char* key;
    migration::RefusalKind kind;
    const char* column; // "" when the refusal names none
    const char* english;
    const char* italian;
};

struct RefusedCase {
    const char* name;
    QStringList source; // statements
    const char* target; // the table's creation, after its domains (";\n" apart)
    QStringList stored; // the first column of the rows stored
    QList<Refused> refused;
};

using Kind = migration::RefusalKind;

// Non-ASCII text as a UTF-8 literal, whatever the connection's character set.
QString utf8(const QString& text) {
    return QString("x'%1'").arg(QString::fromLatin1(text.toUtf8().toHex()));
}

// Each kind of refusal, each from a real row against a real target.
const std::vector<RefusedCase>& refusedCases() {
    static const std::vector<RefusedCase> cases = {
        {"texts too long, counted in characters, in whichever column",
         {"create table voci (id integer not null primary key, codice varchar(20),"
          " nome varchar(20) character set utf8)",
          "insert into voci values (1, 'ok1', 'Anna')",
          "insert into voci values (2, 'ok2', " + utf8("Nicolò Bianchi") + ")",
          "insert into voci values (3, 'troppolungo', 'Ugo')",
          "insert into voci values (4, 'ok4', " + utf8("Nicolò") + ")",
          "insert into voci values (5, 'troppolungo', " + utf8("Nicolò Bianchi") + ")"},
         "create table voci (id integer, codice varchar(5), nome varchar(10) character set utf8)",
         {"1", "4"},
         {{"ID=2", Kind::TooLong, "NOME", "NOME: 14 characters, the column holds 10",
           "NOME: 14 caratteri, la colonna ne accetta 10"},
          {"ID=3", Kind::TooLong, "CODICE", "CODICE: 11 characters, the column holds 5",
           "CODICE: 11 caratteri, la colonna ne accetta 5"},
          // The engine names one; both are said.
          {"ID=5", Kind::TooLong, "CODICE",
           "CODICE: 11 characters, the column holds 5; NOME: 14 characters, the column holds 10",
           "CODICE: 11 caratteri, la colonna ne accetta 5; NOME: 14 caratteri, la colonna ne "
           "accetta 10"}}},
        {"no value for a NOT NULL column, named by the source's first three columns",
         {"create table voci (a integer, b varchar(10), c integer, d integer)",
          "insert into voci values (1, 'x', 3, 4)", "insert into voci values (2, null, 3, 4)",
          "insert into voci values (6, null, null, 4)"},
         "create table voci (a integer, b varchar(10) not null, c integer not null)",
         {"1"},
         {{"A=2, B=, C=3", Kind::NoValue, "B", "B: no value, and the column requires one",
           "B: nessun valore, ma la colonna lo richiede"},
          // Two columns without a value: the engine names the one it checked.
          {"A=6, B=, C=", Kind::NoValue, "B", "B: no value, and the column requires one",
           "B: nessun valore, ma la colonna lo richiede"}}},
        {"of two CHECK constraints and two checked domains, the one the engine names",
         {"create table voci (id integer not null primary key, a integer, b integer,"
          " c integer, d integer)",
          "insert into voci values (1, 1, 1, 1, 1)", "insert into voci values (2, -1, 1, 1, 1)",
          "insert into voci values (3, 1, -1, 1, 1)", "insert into voci values (4, 1, 1, -1, 1)"},
         "create domain positivo as integer check (value >= 0);\n"
         "create table voci (id integer, a integer constraint a_pos check (a >= 0),"
         " b integer constraint b_pos check (b >= 0), c positivo, d positivo)",
         {"1"},
         {{"ID=2", Kind::CheckFailed, "", "CHECK constraint A_POS not met: check (a >= 0)",
           "vincolo CHECK A_POS non rispettato: check (a >= 0)"},
          {"ID=3", Kind::CheckFailed, "", "CHECK constraint B_POS not met: check (b >= 0)",
           "vincolo CHECK B_POS non rispettato: check (b >= 0)"},
          {"ID=4", Kind::CheckFailed, "C",
           "C: \"-1\" does not meet the CHECK of domain POSITIVO: check (value >= 0)",
           "C: \"-1\" non rispetta il CHECK del dominio POSITIVO: check (value >= 0)"}}},
        {"a primary and a unique key already stored",
         {"create table voci (id integer not null primary key, codice varchar(20),"
          " email varchar(20))",
          "insert into voci values (1, 'ok1', 'a@x')", "insert into voci values (2, 'ok1', 'b@x')",
          "insert into voci values (3, 'ok3', 'a@x')"},
         "create table voci (id integer, codice varchar(5) not null primary key,"
         " email varchar(20) constraint uq_email unique)",
         {"1"},
         {{"ID=2", Kind::DuplicateKey, "", "primary key CODICE=ok1 already in the table",
           "chiave primaria CODICE=ok1 già presente nella tabella"},
          {"ID=3", Kind::DuplicateKey, "", "EMAIL=a@x already in the table (unique key UQ_EMAIL)",
           "EMAIL=a@x già presente nella tabella (chiave univoca UQ_EMAIL)"}}},
        {"a CHECK constraint",
         {"create table voci (id integer not null primary key, prezzo integer)",
          "insert into voci values (1, 5)", "insert into voci values (2, -3)"},
         "create table voci (id integer,"
         " prezzo integer constraint prezzo_positivo check (prezzo >= 0))",
         {"1"},
         {{"ID=2", Kind::CheckFailed, "",
           "CHECK constraint PREZZO_POSITIVO not met: check (prezzo >= 0)",
           "vincolo CHECK PREZZO_POSITIVO non rispettato: check (prezzo >= 0)"}}},
        {"a value its column cannot take",
         {"create table voci (id integer not null primary key, n varchar(10))",
          "insert into voci values (1, '10')", "insert into voci values (2, 'dieci')",
          "insert into voci values (3, '30')"},
         "create table voci (id integer, n integer)",
         {"1", "3"},
         {{"ID=2", Kind::Conversion, "N", "N (INTEGER): \"dieci\" is not a value the column takes",
           "N (INTEGER): \"dieci\" non è un valore che la colonna accetti"}}},
        {"a character the column's character set lacks",
         {"create table voci (id integer not null primary key,"
          " nome varchar(20) character set utf8)",
          "insert into voci values (1, 'Dvorak')",
          "insert into voci values (2, " + utf8("Čapek") + ")"},
         "create table voci (id integer, nome varchar(20) character set win1252)",
         {"1"},
         {{"ID=2", Kind::MissingCharacter, "NOME",
           "NOME: the character \"Č\" (U+010c) has no place in the column's character set "
           "WIN1252",
           "NOME: il carattere \"Č\" (U+010c) non ha posto nel set di caratteri WIN1252 della "
           "colonna"}}},
    };
    return cases;
}

// Copies the case's source table into the target's and checks what was
// stored and what was refused, with what words.
void copyAndCheck(const RefusedCase& c, db::Connection& source, const QString& sourceParams,
                  db::Connection& target, const QString& targetParams) {
    run(source, c.source);
    const QStringList targetStatements = QString(c.target).split(";\n");
    run(target, targetStatements);
    // A module of its own: the summary counts this case alone.
    ImportModule m;
    m.IBDatabaseKD.setParams(sourceParams);
    m.IBDatabaseFile.setParams(targetParams);
    m.IBDatabaseKD.connect();
    m.IBDatabaseFile.connect();
    db::Query to(m.IBDatabaseFile, "select * from voci");
    db::Query from(m.IBDatabaseKD, "select * from voci");
    m.CopiaTabella(to, from, QString());
    m.IBDatabaseFile.disconnect();

    // Read on another attachment: the stored rows are committed.
    EXPECT_EQ(rows(target, "select first 100 * from voci order by 1")
                  .replaceInStrings(QRegularExpression("\\|.*"), ""),
              c.stored);
    const migration::ImportSummary& s = m.lastSummary();
    ASSERT_EQ(s.tables.size(), 1);
    EXPECT_EQ(s.tables[0].read, c.stored.size() + c.refused.size());
    EXPECT_EQ(s.tables[0].stored, c.stored.size());
    EXPECT_EQ(s.tables[0].refused, c.refused.size());
    ASSERT_EQ(s.refused.size(), c.refused.size());
    for (int i = 0; i < c.refused.size(); ++i) {
        const migration::RefusedRow& r = s.refused[i];
        const Refused& expected = c.refused[i];
        SCOPED_TRACE(expected.key);
        EXPECT_EQ(r.table, "VOCI");
        EXPECT_EQ(r.keyText(), expected.key);
        EXPECT_EQ(r.refusal.kind, expected.kind);
        EXPECT_EQ(r.refusal.column, expected.column);
        EXPECT_EQ(migration::RefusalWording::reason(r), expected.english);
        {
            const InstalledTranslations italian(QLocale(QLocale::Italian, QLocale::Italy));
            ASSERT_TRUE(italian.ours());
            EXPECT_EQ(migration::RefusalWording::reason(r), QString::fromUtf8(expected.italian));
        }
        // The database's own message and codes stay beside our words,
        // without what the data layer was doing.
        EXPECT_FALSE(r.cause.isEmpty());
        EXPECT_FALSE(r.cause.contains("Cannot store")) << r.cause.toStdString();
        EXPECT_FALSE(r.codes.empty());
        // The report holds the facts: read back, the row is worded alike.
        const migration::RefusedRow back =
            migration::refusedRowFromJson(migration::refusedRowJson(r));
        EXPECT_EQ(migration::RefusalWording::reason(back), expected.english);
        EXPECT_EQ(back.cause, r.cause);
    }
    EXPECT_FALSE(s.clean());
    m.IBDatabaseKD.disconnect();
    source.execute("drop table voci");
    target.execute("drop table voci");
    for (const QString& statement : targetStatements)
        if (statement.startsWith("create domain "))
            target.execute("drop domain " + statement.section(' ', 2, 2));
}

// A row the target refuses for its own content is reported with its key,
// why in plain words and the database's message, and the copy goes on with
// the next.
TEST_F(TableCopier, RefusedRowsAreReportedWithTheirCauseAndTheOthersStored) {
    for (const RefusedCase& c : refusedCases()) {
        SCOPED_TRACE(c.name);
        copyAndCheck(c, source.connection(), source.params(), target.connection(), target.params());
    }
}

// Through a server rows are stored in groups and settled later: each
// refusal still finds its own row's values.
TEST(TableCopierThroughServer, RefusedRowsAreReportedWithTheirCause) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    qvtest::TempFirebird source;
    qvtest::TempFirebird made;
    made.connection().disconnect();
    const QString file = QDir(qEnvironmentVariable("QV_TEST_FB_DIR"))
                             .filePath(QUuid::createUuid().toString(QUuid::Id128) + ".fdb");
    ASSERT_TRUE(QFile::copy(made.path(), file));
    const QString params =
        QString("DriverID=FB\r\nServer=%1\r\nDatabase=%2\r\nuser_name=%3\r\npassword=%4")
            .arg(qvtest::serverSetting("QV_TEST_FB_SERVER"), file,
                 qvtest::serverSetting("QV_TEST_FB_USER"),
                 qvtest::serverSetting("QV_TEST_FB_PASSWORD"));
    {
        db::Connection target(params);
        for (const RefusedCase& c : refusedCases()) {
            SCOPED_TRACE(c.name);
            copyAndCheck(c, source.connection(), source.params(), target, params);
        }
        target.disconnect();
    }
    QFile::remove(file);
}

// An error that says nothing about the row (here the target's own trigger
// failing) stops the copy: no row is counted as refused for it.
TEST_F(TableCopier, AnErrorThatIsNotTheRowsFaultStopsTheCopy) {
    run(source.connection(), {"create table voci (id integer)", "insert into voci values (1)",
                              "insert into voci values (2)", "insert into voci values (3)"});
    run(target.connection(),
        {"create table voci (id integer)", "create exception guasto 'Guasto del server'",
         "create trigger voci_bi for voci before insert as begin"
         " if (new.id = 2) then exception guasto; end"});
    db::Query to(module.IBDatabaseFile, "select * from voci");
    db::Query from(module.IBDatabaseKD, "select * from voci");
    try {
        module.CopiaTabella(to, from, QString());
        FAIL() << "the copy went on";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("Guasto del server")) << e.message().toStdString();
        // Not the row's fault: not worded as the row's.
        EXPECT_TRUE(e.message().startsWith("Cannot write into VOCI:\n"))
            << e.message().toStdString();
    }
    const migration::ImportSummary& s = module.lastSummary();
    EXPECT_TRUE(s.refused.isEmpty());
    ASSERT_EQ(s.tables.size(), 1);
    EXPECT_FALSE(s.tables[0].complete);
    EXPECT_EQ(s.tables[0].read, 1);
    EXPECT_EQ(s.tables[0].stored, 1);
    EXPECT_EQ(s.tables[0].refused, 0);
    EXPECT_FALSE(to.isOpen());
}

TEST_F(TableCopier, ReportsProgressAndStopsWhenAsked) {
    QStringList statements = {"create table voci (id integer)"};
    for (int i = 1; i <= 300; ++i)
        statements << QString("insert into voci values (%1)").arg(i);
    run(source.connection(), statements);
    run(target.connection(), {"create table voci (id integer)"});

    std::vector<migration::ImportProgress> seen;
    module.progress = [&](const migration::ImportProgress& p) { seen.push_back(p); };
    db::Query to(module.IBDatabaseFile, "select * from voci");
    db::Query from(module.IBDatabaseKD, "select * from voci");
    module.CopiaTabella(to, from, QString());
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front().table, "VOCI");
    EXPECT_EQ(seen.front().done, 0);
    EXPECT_EQ(seen.front().total, 300);
    EXPECT_EQ(seen.back().done, 300);
    EXPECT_EQ(seen.back().total, 300);

    target.connection().execute("delete from voci");
    module.progress = [&](const migration::ImportProgress& p) {
        if (p.done == 0)
            module.requestStop();
    };
    EXPECT_THROW(module.CopiaTabella(to, from, QString()), migration::ImportStopped);
    EXPECT_TRUE(rows(target.connection(), "select id from voci").isEmpty());
    EXPECT_FALSE(to.isOpen());
}

// Read ahead or in place, the copy stores the same rows and refuses the same
// ones, in the same order with the same messages; long blobs that stay in
// the source until written arrive whole. Enough rows that the reader runs
// well ahead of the writes.
TEST_F(TableCopier, ReadAheadStoresAndRefusesAsReadingInPlace) {
    run(source.connection(),
        {"create table referti (id integer not null primary key, codice varchar(20),"
         " n varchar(10), lungo blob sub_type 0)",
         // Every 97th code too long, every 89th the same as the row before,
         // every 101st n not a number; every 100th row a long blob.
         "execute block as declare i integer = 1; begin"
         " while (i <= 800) do begin"
         " insert into referti values (:i,"
         " iif(mod(:i, 97) = 0, 'troppolungo' || :i, 'c' || iif(mod(:i, 89) = 0, :i - 1, :i)),"
         " iif(mod(:i, 101) = 0, 'dieci', :i * 3),"
         " iif(mod(:i, 100) = 0, lpad('', 32000, ascii_char(65 + mod(:i, 26))), null));"
         " i = i + 1; end end",
         // Long enough to stay in the database until written.
         "update referti set lungo = lungo || lungo || lungo || lungo || lungo || lungo"
         " || lungo || lungo || lungo || lungo where lungo is not null",
         "update referti set lungo = lungo || lungo || lungo || lungo where lungo is not null"});
    ASSERT_EQ(one(source.connection(), "select min(octet_length(lungo)) from referti"), "1280000");
    run(target.connection(), {"create table referti (id integer, codice varchar(8) not null"
                              " primary key, n integer, lungo blob sub_type 0)"});

    QStringList seen[2];
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "read ahead" : "read in place");
        target.connection().execute("delete from referti");
        db::Query to(module.IBDatabaseFile, "select * from referti");
        db::Query from(module.IBDatabaseKD, "select * from referti");
        migration::CopyOptions options;
        options.readAhead = ahead;
        migration::TableCopier copier(to, from, QString(), options);
        QList<migration::RefusedRow> refused;
        const migration::TableCount count = copier.run(refused);
        QStringList& out = seen[ahead];
        out << QString("%1 read %2 stored %3 refused %4 complete %5")
                   .arg(count.table)
                   .arg(count.read)
                   .arg(count.stored)
                   .arg(count.refused)
                   .arg(count.complete);
        for (const migration::RefusedRow& r : refused)
            out << r.table + " " + r.keyText() + " " + migration::RefusalWording::reason(r) + " " +
                       r.cause;
        out << rows(target.connection(), "select id, codice, n, octet_length(lungo),"
                                         " hash(lungo) from referti order by id");
        EXPECT_EQ(count.read, 800);
        EXPECT_EQ(count.refused, 8 + 8 + 7); // too long, same code, not a number
        EXPECT_EQ(one(target.connection(), "select count(*) from referti where lungo is not null"),
                  "8"); // the 100th rows, none of them refused
    }
    EXPECT_EQ(seen[1], seen[0]);
    const QString blobs = "select id, hash(lungo) from referti where lungo is not null order by id";
    EXPECT_EQ(rows(target.connection(), blobs), rows(source.connection(), blobs));
}

// A stop while the reader is rows ahead ends the copy at once and lets go
// of the source; the source query then reads it whole again.
TEST_F(TableCopier, AStopWhileReadingAheadLetsGoOfTheSource) {
    run(source.connection(), {"create table voci (id integer)",
                              "execute block as declare i integer = 1; begin"
                              " while (i <= 3000) do begin insert into voci values (:i);"
                              " i = i + 1; end end"});
    run(target.connection(), {"create table voci (id integer)"});
    module.progress = [&](const migration::ImportProgress& p) {
        if (p.done == 0) {
            // Room for the reader to fill its queue first.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            module.requestStop();
        }
    };
    db::Query to(module.IBDatabaseFile, "select * from voci");
    db::Query from(module.IBDatabaseKD, "select * from voci");
    EXPECT_THROW(module.CopiaTabella(to, from, QString()), migration::ImportStopped);
    EXPECT_FALSE(from.isOpen());
    EXPECT_TRUE(rows(target.connection(), "select id from voci").isEmpty());

    // As after any stop, the cancels that found nothing running are dropped.
    module.IBDatabaseKD.clearCancel();
    module.IBDatabaseFile.clearCancel();
    std::int64_t sum = 0;
    int count = 0;
    for (from.open(); !from.eof(); from.next(), ++count)
        sum += from.fieldByName("id").asInt();
    EXPECT_EQ(count, 3000);
    EXPECT_EQ(sum, 4501500);
}

} // namespace
