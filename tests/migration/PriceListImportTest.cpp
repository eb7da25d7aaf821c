// SPDX-License-Identifier: Apache-2.0

#include "MigrationTestSupport.h"
#include "db/DbError.h"
#include "migration/guards/GuardError.h"
#include "migration/report/ImportStopped.h"
#include "migration/report/RefusalWording.h"
#include "migration/run/AdminLogin.h"
#include "migration/run/ImportModule.h"
#include "support/TempFirebird.h"

#include <algorithm>
#include <gtest/gtest.h>

using migration::ImportModule;
using qvtest::rows;
using qvtest::run;

namespace {

// Source and target configuration databases. The target already has CODICI
// and CODICI_ORTO in an older layout, with rows; CODICI2 is missing.
class PriceListImport : public ::testing::Test {
protected:
    void SetUp() override {
        run(source.connection(), qvtest::SourceConfigSchema());
        run(source.connection(),
            {"insert into CODICI values ('ORT', 0, 1, 'Visita', 50, 999, null, 'x')",
             "insert into CODICI values ('ORT', 1, 2, 'Igiene', 70.5, null, '1', 'y')",
             "insert into CODICI values ('CON', 0, 3, 'Descrizione molto lunga che supera i"
             " sessanta caratteri della colonna', 10, 10, '0', null)",
             "insert into CODICI values ('PAR', 0, 4, 'Fuori dominio', 5, 5, '7', null)",
             "insert into CODICI2 values ('IMP', 0, 1, 'Impianto', 1200, 0, null, null)",
             "insert into CODICI_ORTO values ('ORTO', 0, 1, 'Apparecchio', 800, 1, '1', null)"});
        run(target.connection(), qvtest::TargetConfigSchema());
        run(target.connection(), {"create table CODICI (CODICE integer, DESCR varchar(10))",
                                  "insert into CODICI values (1, 'vecchio')",
                                  "create table CODICI_ORTO (CODICE integer, DESCR varchar(10))",
                                  "insert into CODICI_ORTO values (9, 'vecchio')"});
        // Another attachment that has used a table keeps it in use, and a
        // table in use cannot be dropped.
        target.connection().disconnect();
        source.connection().disconnect();
        module.IBDatabaseCfgKD.setParams(source.params());
        module.IBDatabaseConfigQV.setParams(target.params());
        module.IBDatabaseConfigQV.connect();
    }

    db::Connection& targetDb() {
        target.connection().connect();
        return target.connection();
    }

    qvtest::TempFirebird source;
    qvtest::TempFirebird target;
    ImportModule module;
};

const char* const priceColumns = "select TERAPIA, PROGRESSIVO, ID_COD, DESCRIZIONE, PREZZO,"
                                 " PREZZOTOT, CONVENZIONE from %1 order by ID_COD";

TEST_F(PriceListImport, ReplacesTheThreeTablesWithTheAcceptedSourceRows) {
    const migration::ImportSummary s = module.ImportaPrezziari();
    EXPECT_EQ(s.finalMessage, "Importazione Prestazioni terminata con successo");

    // PREZZOTOT follows PREZZO; a null CONVENZIONE arrives as "0".
    EXPECT_EQ(
        rows(targetDb(), QString(priceColumns).arg("CODICI")),
        QStringList({"ORT|0|1|Visita|50.0000|50.0000|0", "ORT|1|2|Igiene|70.5000|70.5000|1"}));
    EXPECT_EQ(rows(targetDb(), QString(priceColumns).arg("CODICI2")),
              QStringList({"IMP|0|1|Impianto|1200.0000|1200.0000|0"}));
    EXPECT_EQ(rows(targetDb(), QString(priceColumns).arg("CODICI_ORTO")),
              QStringList({"ORTO|0|1|Apparecchio|800.0000|800.0000|1"}));

    // The table has the fixed layout, whatever it had before.
    EXPECT_EQ(rows(targetDb(), "select trim(rdb$field_name) from rdb$relation_fields"
                               " where rdb$relation_name = 'CODICI' order by rdb$field_position")
                  .join(' '),
              "TERAPIA PROGRESSIVO ID_COD DESCRIZIONE PREZZO TEMPO TIPO CONVENZIONE DOTTORE "
              "PREZZOTOT ICONA SCONV SIGLACONV NOTE COSTOLAB COSTOMAT TIPOPERCOP PERCOP "
              "TEMPOTOT PREZZO1 PREZZO2 ID_DOC1 ID_DOC2 ID_SIMB PREZZO_CONV ID_DOC3 FTIVA ID_DOC4");

    ASSERT_EQ(s.tables.size(), 3);
    EXPECT_EQ(s.tables[0].table, "CODICI");
    EXPECT_EQ(s.tables[0].read, 4);
    EXPECT_EQ(s.tables[0].stored, 2);
    EXPECT_EQ(s.tables[0].refused, 2);
    EXPECT_EQ(s.tables[1].table, "CODICI2");
    EXPECT_EQ(s.tables[2].table, "CODICI_ORTO");
    ASSERT_EQ(s.refused.size(), 2);
    EXPECT_EQ(s.refused[0].keyText(), "TERAPIA=CON, PROGRESSIVO=0, ID_COD=3");
    EXPECT_EQ(migration::RefusalWording::reason(s.refused[0]),
              "DESCRIZIONE: 69 characters, the column holds 60");
    EXPECT_EQ(s.refused[1].keyText(), "TERAPIA=PAR, PROGRESSIVO=0, ID_COD=4");
    // The domain's CHECK, named with the column and the value it refused.
    EXPECT_EQ(migration::RefusalWording::reason(s.refused[1]),
              "CONVENZIONE: \"7\" does not meet the CHECK of domain BOOL: check (value in ('0', "
              "'1'))");
    EXPECT_EQ(s.refused[1].refusal.kind, migration::RefusalKind::CheckFailed);
    EXPECT_NE(std::find(s.refused[1].codes.begin(), s.refused[1].codes.end(), 335544347),
              s.refused[1].codes.end()) // validation error for a column
        << s.refused[1].cause.toStdString();

    EXPECT_FALSE(module.IBDatabaseCfgKD.connected());
    EXPECT_TRUE(module.IBDatabaseConfigQV.connected());
    EXPECT_FALSE(module.IBImpConf.isOpen());
    EXPECT_EQ(module.IBImpConf.sql(), "select * from CODICI_ORTO");

    // A second run starts again from scratch.
    target.connection().disconnect();
    module.ImportaPrezziari();
    EXPECT_EQ(rows(targetDb(), "select count(*) from CODICI"), QStringList({"2"}));
}

// Tables and columns created quoted in lower or mixed case are found on
// either side; the old table goes whatever its spelling, the new one has ours.
TEST_F(PriceListImport, TablesSpelledInLowerCaseAreReadAndReplaced) {
    source.connection().connect();
    run(source.connection(),
        {"drop table CODICI_ORTO",
         "create table \"codici_orto\" (\"terapia\" varchar(10) not null,"
         " \"Progressivo\" smallint not null, \"id_cod\" integer not null,"
         " \"descrizione\" varchar(80), \"Prezzo\" numeric(18,4), \"prezzotot\" numeric(18,4),"
         " \"convenzione\" char(1), primary key (\"terapia\", \"Progressivo\", \"id_cod\"))",
         "insert into \"codici_orto\" values ('ORTO', 0, 1, 'Apparecchio', 800, 1, '1')"});
    source.connection().disconnect();
    run(targetDb(), {"drop table CODICI_ORTO",
                     "create table \"codici_orto\" (\"codice\" integer, \"descr\" varchar(10))",
                     "insert into \"codici_orto\" values (9, 'vecchio')"});
    target.connection().disconnect();

    const migration::ImportSummary s = module.ImportaPrezziari();
    EXPECT_TRUE(s.completed());
    EXPECT_EQ(rows(targetDb(), QString(priceColumns).arg("CODICI_ORTO")),
              QStringList({"ORTO|0|1|Apparecchio|800.0000|800.0000|1"}));
    EXPECT_EQ(rows(targetDb(), "select count(*) from rdb$relations where rdb$relation_name"
                               " = 'codici_orto'"),
              QStringList({"0"}));
}

TEST_F(PriceListImport, AnErrorInTheSecondTableLeavesTheThirdUntouched) {
    // Its rows cannot be read: the fault shows only once the copy reads them.
    source.connection().connect();
    source.connection().execute("alter table CODICI2 add GUASTO computed by (1 / 0)");
    source.connection().disconnect();
    try {
        module.ImportaPrezziari();
        FAIL() << "the import went on past a source table it could not read";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.hasCode(335544778)) << e.message().toStdString(); // divide by zero
    }
    EXPECT_EQ(rows(targetDb(), "select count(*) from CODICI"), QStringList({"2"}));
    // Created anew before its source failed, it is there, empty, and said so.
    EXPECT_EQ(rows(targetDb(), "select count(*) from CODICI2"), QStringList({"0"}));
    EXPECT_EQ(module.lastSummary().priceListsLeftEmpty, QStringList({"CODICI2"}));
    EXPECT_EQ(rows(targetDb(), "select * from CODICI_ORTO"), QStringList({"9|vecchio"}));
    EXPECT_TRUE(module.IBDatabaseCfgKD.connected());
    EXPECT_FALSE(module.lastSummary().completed());
}

// A source that lacks a price list, or that is the target product's own
// configuration (it defines the domains the new tables are made on), is
// refused before any table is dropped, naming what is wrong.
TEST_F(PriceListImport, ASourceThatIsNoSourceConfigurationIsRefusedBeforeAnyDrop) {
    const struct {
        const char* what;
        QStringList change;
        migration::ShapeFacts missing;
        migration::ShapeFacts marks;
    } cases[] = {
        {"a price list missing", {"drop table CODICI2"}, {qvtest::missingTable("CODICI2")}, {}},
        {"no price list at all",
         {"drop table CODICI", "drop table CODICI2", "drop table CODICI_ORTO"},
         {qvtest::missingTable("CODICI"), qvtest::missingTable("CODICI2"),
          qvtest::missingTable("CODICI_ORTO")},
         {}},
        {"the target product's domains",
         qvtest::TargetConfigSchema(),
         {},
         {qvtest::targetDomain("VALUTA"), qvtest::targetDomain("TIPOSPEC"),
          qvtest::targetDomain("BOOL")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::TempFirebird other;
        run(other.connection(),
            qvtest::SourceConfigSchema() + QStringList{"insert into CODICI values ('ORT', 0, 1, "
                                                       "'Visita', 50, 9, null, 'x')"});
        run(other.connection(), c.change);
        other.connection().disconnect();
        module.IBDatabaseCfgKD.setParams(other.params());
        try {
            module.ImportaPrezziari();
            ADD_FAILURE() << "the import took the source";
        } catch (const migration::GuardError& e) {
            EXPECT_EQ(e.kind(), migration::GuardError::Kind::WrongSource);
            EXPECT_EQ(e.missing(), c.missing);
            EXPECT_EQ(e.targetMarks(), c.marks);
        }
        EXPECT_EQ(rows(targetDb(), "select * from CODICI"), QStringList({"1|vecchio"}));
        EXPECT_EQ(rows(targetDb(), "select count(*) from rdb$relations where rdb$relation_name"
                                   " = 'CODICI2'"),
                  QStringList({"0"}));
        EXPECT_TRUE(module.lastSummary().tables.isEmpty());
        target.connection().disconnect();
        module.IBDatabaseCfgKD.disconnect();
    }
    // One of those domains alone is anybody's.
    module.IBDatabaseCfgKD.setParams(source.params());
    source.connection().connect();
    source.connection().execute("create domain BOOL as char(1)");
    source.connection().disconnect();
    EXPECT_TRUE(module.ImportaPrezziari().completed());
}

// A stop asked while one list commits lets that commit end, and the run then
// stops before the next list is dropped.
TEST_F(PriceListImport, AStopDuringAListsCommitStopsBeforeTheNextList) {
    QStringList committing;
    module.beforeCommit = [&] {
        committing << module.IBImpConf.sql();
        if (committing.size() == 2)
            module.requestStop();
    };
    EXPECT_THROW(module.ImportaPrezziari(), migration::ImportStopped);
    EXPECT_EQ(committing, QStringList({"select * from CODICI", "select * from CODICI2"}));
    EXPECT_EQ(rows(targetDb(), QString(priceColumns).arg("CODICI2")),
              QStringList({"IMP|0|1|Impianto|1200.0000|1200.0000|0"}));
    EXPECT_EQ(rows(targetDb(), "select * from CODICI_ORTO"), QStringList({"9|vecchio"}));
    EXPECT_TRUE(module.lastSummary().priceListsLeftEmpty.isEmpty());
    EXPECT_FALSE(module.lastSummary().completed());
    EXPECT_TRUE(module.stopRequested());
}

// Each list's commit is told as it is sent, with the list named, and as it
// is answered: under way, its outcome is the server's to tell; answered, the
// next list has sent nothing yet.
TEST_F(PriceListImport, EachListsCommitIsToldAsSentAndAnswered) {
    using migration::CommitState;
    auto state = [&] {
        switch (module.commitState()) {
        case CommitState::NotSent:
            return QString("not sent");
        case CommitState::Sent:
            return QString("sent");
        case CommitState::Committed:
        case CommitState::Refused:
            break;
        }
        return QString("answered");
    };
    QStringList seen;
    module.commitSending = [&] { seen << "sending " + module.priceListCommitting(); };
    module.beforeCommit = [&] { seen << state(); };
    module.commitAnswered = [&] { seen << "answered, " + state(); };
    EXPECT_TRUE(module.ImportaPrezziari().completed());
    EXPECT_EQ(seen, QStringList({"sending CODICI", "sent", "answered, not sent", "sending CODICI2",
                                 "sent", "answered, not sent", "sending CODICI_ORTO", "sent",
                                 "answered, not sent"}));
    EXPECT_EQ(module.commitState(), CommitState::NotSent);
}

// A table that cannot be created anew is not left dropped: the drop and the
// create are one transaction.
TEST_F(PriceListImport, ATableThatCannotBeCreatedIsLeftAsItWas) {
    targetDb().execute("drop domain TIPOSPEC");
    target.connection().disconnect();
    EXPECT_THROW(module.ImportaPrezziari(), db::DbError);
    EXPECT_EQ(rows(targetDb(), "select * from CODICI"), QStringList({"1|vecchio"}));
    EXPECT_TRUE(module.lastSummary().priceListsLeftEmpty.isEmpty());
}

TEST_F(PriceListImport, WithoutTheSourceOpenedNothingChanges) {
    module.IBDatabaseCfgKD.setParams(migration::designTimeParams());
    EXPECT_THROW(module.ImportaPrezziari(), db::DbError);
    EXPECT_EQ(rows(targetDb(), "select * from CODICI"), QStringList({"1|vecchio"}));
}

// The tables the import creates take NOT NULL and defaults from the target's
// domains: a column of them that the source lacks and nothing fills stops
// the import before any table is dropped. PREZZOTOT is filled from PREZZO.
TEST_F(PriceListImport, ColumnsTheNewTablesCannotFillStopItBeforeAnyDrop) {
    run(targetDb(), {"alter domain VALUTA set not null"});
    target.connection().disconnect();
    try {
        module.ImportaPrezziari();
        FAIL() << "the import went on with columns nothing fills";
    } catch (const migration::GuardError& e) {
        EXPECT_EQ(e.kind(), migration::GuardError::Kind::UnfilledColumns);
        QStringList named;
        for (const migration::UnfilledColumn& c : e.unfilled())
            named << c.table + "." + c.column;
        QStringList expected;
        for (const char* table : {"CODICI", "CODICI2", "CODICI_ORTO"})
            for (const char* column : {"COSTOLAB", "COSTOMAT", "PREZZO1", "PREZZO2", "PREZZO_CONV"})
                expected << QString("%1.%2").arg(table, column);
        EXPECT_EQ(named, expected);
    }
    EXPECT_EQ(rows(targetDb(), "select * from CODICI"), QStringList({"1|vecchio"}));
    EXPECT_EQ(rows(targetDb(), "select count(*) from rdb$relations where rdb$relation_name"
                               " in ('CODICI2', 'QVIMP_PROVA_PREZZIARIO')"),
              QStringList({"0"}));
    EXPECT_TRUE(module.lastSummary().priceListsLeftEmpty.isEmpty());

    // A default of the domain fills them.
    run(targetDb(), {"alter domain VALUTA set default 0"});
    target.connection().disconnect();
    EXPECT_TRUE(module.ImportaPrezziari().completed());
    EXPECT_EQ(rows(targetDb(), "select costolab, prezzo_conv from CODICI2"),
              QStringList({"0.0000|0.0000"}));
}

} // namespace

namespace {

// The price lists of DOS-era and Central-European practices arrive as the same
// characters in Windows-1252 and UTF-8 targets, or the row is refused naming
// the character; the target is read back through the engine's own
// transliteration.
TEST(PriceListCharacterSets, DescriptionsArriveAsTheSameCharacters) {
    struct Case {
        const char* source;
        const char* target;
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {"DOS850", "WIN1252", "Protesi così, perché", false},
        {"DOS437", "UTF8", "Protesi così, perché", false},
        {"WIN1250", "WIN1252", "Šárka perché", false},
        {"ISO8859_2", "UTF8", "Łódź Dvořák", false},
        {"WIN1250", "WIN1252", "Łódź Dvořák", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 into %2: %3").arg(c.source, c.target, c.text).toStdString());
        qvtest::TempFirebird source(c.source);
        qvtest::TempFirebird target(c.target);
        const QString utf8 = QString("cast(cast(x'%1' as varchar(80) character set octets) as "
                                     "varchar(80) character set utf8)")
                                 .arg(QString::fromLatin1(QString(c.text).toUtf8().toHex()));
        QStringList statements = qvtest::SourceConfigSchema();
        statements << QString("insert into CODICI values ('ORT', 0, 1, cast(%1 as varchar(80) "
                              "character set %2), 50, 50, '1', null)")
                          .arg(utf8, c.source);
        run(source.connection(), statements);
        run(target.connection(), qvtest::TargetConfigSchema());
        target.connection().disconnect();
        source.connection().disconnect();
        ImportModule module;
        module.IBDatabaseCfgKD.setParams(source.params());
        module.IBDatabaseConfigQV.setParams(target.params());
        const migration::ImportSummary s = module.ImportaPrezziari();
        target.connection().connect();
        const QStringList stored =
            rows(target.connection(),
                 "select cast(DESCRIZIONE as varchar(60) character set utf8) from CODICI");
        if (c.refused) {
            EXPECT_TRUE(stored.isEmpty());
            ASSERT_EQ(s.refused.size(), 1);
            EXPECT_EQ(s.refused[0].refusal.kind, migration::RefusalKind::MissingCharacter);
            EXPECT_EQ(s.refused[0].refusal.column, "DESCRIZIONE");
            EXPECT_EQ(s.refused[0].refusal.character, "Ł");
        } else {
            EXPECT_EQ(stored, QStringList{c.text});
            EXPECT_TRUE(s.refused.isEmpty());
        }
    }
}

} // namespace
