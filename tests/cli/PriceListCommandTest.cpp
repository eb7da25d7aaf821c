// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"
#include "common/ProgramVersion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

using qvtest::CliRun;
using qvtest::Practice;
using qvtest::readJson;
using qvtest::runCli;

namespace {

// The three price lists in the order the report lists them. The tests index the report's tables by
// this order and query each one by name in both configuration databases.
const QStringList PriceLists = {"CODICI", "CODICI2", "CODICI_ORTO"};

} // namespace

// A full run from the sample configuration. It checks per-table counts against both databases, the
// price columns of every stored row, and that each refusal is in the report.
TEST(PriceListCommand, SamplePriceListsReplaceTheTargetOnes) {
    Practice p;
    const QString report = p.path("prezzi.json");
    const CliRun r = runCli(
        {"prezzi", "--source", p.sourceConfig(), "--target", p.targetConfig(), "--report", report});
    // Status 3 means the run finished with rows refused. ASSERT stops here, so a run that failed
    // in another way does not go on to read a report it may not have written.
    ASSERT_EQ(r.status, 3) << r.out.toStdString() << r.err.toStdString();
    // Rows were refused: what was left behind, not the success sentence.
    EXPECT_TRUE(r.out.trimmed().section('\n', -1).startsWith(
        "Price-list import finished, but not everything was imported: "))
        << r.out.toStdString();
    // The success sentence must not appear next to the refusal summary.
    EXPECT_FALSE(r.out.contains("terminata con successo"));

    const QJsonObject json = readJson(report);
    // The report carries the same version that programVersion() returns in the test process.
    EXPECT_EQ(json["program"].toObject()["version"].toString(), programVersion());
    const QJsonArray tables = json["tables"].toArray();
    // ASSERT rather than EXPECT, because the loop below indexes entries 0 to 2 without checking
    // the size.
    ASSERT_EQ(tables.size(), 3);
    qint64 refused = 0;
    for (int i = 0; i < 3; ++i) {
        const QJsonObject t = tables[i].toObject();
        EXPECT_EQ(t["table"].toString(), PriceLists[i]);
        // "stored" must equal what the target now holds, and "read" what the source holds. The
        // difference between the two is left to the refusals.
        EXPECT_EQ(p.count(p.targetConfig(), "select count(*) from " + PriceLists[i]),
                  t["stored"].toInteger());
        EXPECT_EQ(p.count(p.sourceConfig(), "select count(*) from " + PriceLists[i]),
                  t["read"].toInteger());
        // IS DISTINCT FROM treats a null against a value as different and two nulls as equal. So
        // the count is 0 only if every stored row has PREZZOTOT equal to PREZZO, nulls included.
        EXPECT_EQ(p.count(p.targetConfig(), "select count(*) from " + PriceLists[i] +
                                                " where prezzotot is distinct from prezzo"),
                  0);
        // Per-table refusals are summed so the total can be matched against the report's top-level
        // "refused" array.
        refused += t["refused"].toInteger();
    }
    // Standard output shows the first refused rows; the report holds them all.
    EXPECT_GT(refused, 20);
    // The top-level array holds every refused row of all three tables. Its size equals the sum of
    // the per-table counts, even though standard output stops at 20.
    EXPECT_EQ(json["refused"].toArray().size(), refused);
    EXPECT_TRUE(r.out.contains("(the first 20 here, all in the report file)"));
    // Standard error names CODICI_ORTO, so at least one refusal must come from that table.
    EXPECT_TRUE(r.err.contains("CODICI_ORTO: "));
}

// Each case spoils a fresh practice before the run. The run must exit with status 1, mention every
// expected fragment on standard error, and keep any price list it had already replaced.
TEST(PriceListCommand, BadInputStopsWithTheTableNamedAndEarlierTablesKept) {
    struct Case {
        const char* name;
        std::function<void(Practice&)> spoil;
        QStringList expected;
        int tablesDone; // price lists already replaced when it stops
    };
    const std::vector<Case> cases = {
        {"source's second list unreadable",
         [](Practice& p) {
             // A computed column dividing by zero makes every read of CODICI2's rows fail. CODICI
             // is copied first; the target's CODICI2 is already recreated when the read fails, so
             // it stays empty.
             p.execute(p.sourceConfig(), {"alter table codici2 add guasto computed by (1 / 0)"});
         },
         {"stopped after copying CODICI: Cannot read from \"select * from \"CODICI2\"\"",
          "CODICI2 created anew and left empty"},
         1},
        {"target without the domains",
         [](Practice& p) {
             // The target file is replaced by a new empty database with no domains. The run must
             // stop before replacing any table, hence tablesDone 0.
             QFile::remove(p.targetConfig());
             db::Connection(QStringLiteral("DriverID=FB\r\nDatabase=%1\r\nuser_name=SYSDBA")
                                .arg(p.targetConfig()))
                 .createDatabase();
         },
         {"the target configuration database", "has no domain"},
         0},
        {"missing source",
         [](Practice& p) { QFile::remove(p.sourceConfig()); },
         {"cannot open the source configuration database", "kardelo_config.fdb"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Practice p;
        c.spoil(p);
        const CliRun r =
            runCli({"prezzi", "--source", p.sourceConfig(), "--target", p.targetConfig()});
        // Every case is a failure, so status 1, not 3, whatever the case.
        EXPECT_EQ(r.status, 1);
        for (const QString& e : c.expected)
            EXPECT_TRUE(r.err.contains(e)) << e.toStdString() << " not in: " << r.err.toStdString();
        // Rows with PREZZOTOT equal to PREZZO show that CODICI, copied before the stop, is kept.
        // The target's own configuration has no PREZZOTOT before an import.
        if (c.tablesDone > 0) {
            EXPECT_GT(
                p.count(p.targetConfig(), "select count(*) from codici where prezzotot = prezzo"),
                0);
        }
    }
}

// A source that lacks a price list, that is a patient file, or that is the
// target product's own configuration is refused before any table is
// dropped, naming what is wrong.
TEST(PriceListCommand, ASourceThatIsNoKardeloConfigurationIsRefusedBeforeAnyDrop) {
    struct Case {
        const char* name;
        // Returns the path given as --source; it may change the practice first.
        std::function<QString(Practice&)> source;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"source without the second list",
         [](Practice& p) {
             // With only CODICI2 gone, the message names just that table, then says nothing was
             // written.
             p.execute(p.sourceConfig(), {"drop table codici2"});
             return p.sourceConfig();
         },
         {"the source configuration database is not a Kardelo configuration database, it has "
          "no table CODICI2. Nothing was written"}},
        {"a patient file",
         [](Practice& p) { return p.sourcePatients(); },
         {"it has no table CODICI, table CODICI2, table CODICI_ORTO"}},
        {"the target product's configuration",
         [](Practice& p) {
             // A copy of the target configuration carries the target product's domains, and it is
             // told apart by them.
             const QString other = p.path("altra_quelvar_config.fdb");
             QFile::copy(p.targetConfig(), other);
             return other;
         },
         {"the source configuration database is a Quelvar configuration database, not a Kardelo "
          "one: it defines domain VALUTA, domain TIPOSPEC, domain BOOL",
          "Give the Kardelo configuration database as --source"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Practice p;
        const QString source = c.source(p);
        // Snapshot of the target's structure, one "TABLE n" entry per price list, n being its
        // column count in rdb$relation_fields. A dropped table would show 0, and a recreated one
        // with other columns would show a different count.
        const auto target = [&p] {
            QStringList t;
            auto db = p.open(p.targetConfig());
            for (const QString& table : PriceLists) {
                db::Query q(*db, "select count(*) from rdb$relation_fields where "
                                 "rdb$relation_name = '" +
                                     table + "'");
                t << table + " " + QString::number(q.firstInt());
            }
            return t;
        };
        const QStringList before = target();
        const CliRun r = runCli({"prezzi", "--source", source, "--target", p.targetConfig(),
                                 "--report", p.path("r.json")});
        EXPECT_EQ(r.status, 1) << r.out.toStdString();
        for (const QString& e : c.expected)
            EXPECT_TRUE(r.err.contains(e)) << e.toStdString() << " not in: " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("were replaced")) << r.err.toStdString();
        // The structure is unchanged, so no list was dropped or recreated.
        EXPECT_EQ(target(), before);
        // The report is written even when the source is refused, and it records status 1.
        EXPECT_EQ(readJson(p.path("r.json"))["status"].toInt(), 1);
    }
}

TEST(PriceListCommand, TargetTableInUseStopsTheRunNamingIt) {
    Practice p;
    auto other = p.open(p.targetConfig());
    // A second connection to the target opens a cursor on CODICI2, so the import cannot drop that
    // table while the cursor is open.
    db::Query reading(*other, "select * from codici2");
    reading.open(); // keeps CODICI2 in use
    const CliRun r = runCli({"prezzi", "--source", p.sourceConfig(), "--target", p.targetConfig()});
    // Closed only after runCli returns, so the whole run meets the open cursor.
    reading.close();
    EXPECT_EQ(r.status, 1) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("the table CODICI2 of the target configuration database"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("could not be dropped")) << r.err.toStdString();
    // CODICI comes before CODICI2, so it is already copied when the drop fails, and its
    // replacement stays.
    EXPECT_TRUE(r.err.contains("stopped after copying CODICI")) << r.err.toStdString();
    EXPECT_GT(p.count(p.targetConfig(), "select count(*) from codici where prezzotot = prezzo"), 0);
}

// A source price list without a column that the table the import creates
// requires would have every row refused: nothing is dropped or written.
TEST(PriceListCommand, ASourceListWithoutARequiredColumnIsRefusedBeforeAnyDrop) {
    Practice p;
    // ID_COD is NOT NULL without a default in the table the import creates. Without it in the
    // source, every CODICI2 row would be refused.
    p.execute(p.sourceConfig(), {"alter table codici2 drop id_cod"});
    // Snapshot of every row of the three target lists as "|"-joined text, ordered by the first
    // three columns. It catches changes to data as well as to structure.
    const auto target = [&p] {
        QStringList t;
        auto c = p.open(p.targetConfig());
        for (const QString& table : PriceLists) {
            db::Query q(*c, "select * from " + table + " order by 1, 2, 3");
            for (q.open(); !q.eof(); q.next()) {
                QStringList cells;
                for (int i = 0; i < q.fieldCount(); ++i)
                    cells << q.field(i).asText();
                t << cells.join('|');
            }
        }
        return t;
    };
    const QStringList before = target();
    // An empty snapshot would make the comparison at the end prove nothing.
    ASSERT_FALSE(before.isEmpty());

    const CliRun r = runCli({"prezzi", "--source", p.sourceConfig(), "--target", p.targetConfig()});

    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("has CODICI2.ID_COD NOT NULL without a default, and the source "
                               "configuration database has no column of that name"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Nothing was written. Add the column to the source's price list"))
        << r.err.toStdString();
    EXPECT_EQ(target(), before);
}
