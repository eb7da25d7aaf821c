// SPDX-License-Identifier: Apache-2.0

#include "db/catalogue/CatalogueNames.h"
#include "db/catalogue/TableMetadata.h"
#include "migration/MigrationTestSupport.h"
#include "support/TempFirebird.h"

#include <gtest/gtest.h>

using qvtest::run;

namespace {

class CatalogueNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        run(db.connection(),
            {"create table \"immagini\" (\"autoid\" integer not null primary key,"
             " \"Testo\" varchar(10) default 'x', NOME varchar(10))",
             "create table \"dup\" (x integer)", "create table DUP (x integer, \"x\" integer)",
             "create table \"a\"\"b\" (\"c d\" integer)"});
    }
    qvtest::TempFirebird db;
};

// Any spelling finds the name as stored; of two alike but for case, the exact
// spelling first, then the one an unquoted name reaches; a name the catalogue
// lacks is named as the engine reads it unquoted.
TEST_F(CatalogueNamesTest, NamesAreFoundInAnyCaseAndQuotedAsStored) {
    const db::CatalogueNames names(db.connection());
    const struct {
        const char* table;
        const char* column; // null: the table itself
        const char* quoted;
    } cases[] = {
        {"IMMAGINI", nullptr, R"("immagini")"},
        {"Immagini", nullptr, R"("immagini")"},
        {"immagini", "TESTO", R"("Testo")"},
        {"IMMAGINI", "autoid", R"("autoid")"},
        {"immagini", "nome", R"("NOME")"},
        {"immagini", "assente", R"("ASSENTE")"},
        {"dup", nullptr, R"("dup")"},
        {"DUP", nullptr, R"("DUP")"},
        {"Dup", nullptr, R"("DUP")"},
        {"dup", "X", R"("X")"},
        {"DUP", "x", R"("x")"},
        {"assente", nullptr, R"("ASSENTE")"},
        {"a\"b", "C D", R"("c d")"},
        {"A\"B", nullptr, R"("a""b")"},
    };
    for (const auto& c : cases) {
        const QString got = c.column ? names.column(c.table, c.column) : names.table(c.table);
        EXPECT_EQ(got, c.quoted) << c.table << "." << (c.column ? c.column : "");
    }
    EXPECT_TRUE(names.hasColumn("IMMAGINI", "testo"));
    EXPECT_FALSE(names.hasColumn("IMMAGINI", "data"));
    EXPECT_FALSE(names.hasTable("RDB$RELATIONS"));

    // What the statements are built from: the engine finds every name.
    run(db.connection(), {names.sql("insert into {IMMAGINI} ({IMMAGINI.AUTOID}, "
                                    "{IMMAGINI.TESTO}) values (1, 'uno')")});
    EXPECT_EQ(
        qvtest::one(db.connection(), names.sql("select {IMMAGINI.TESTO} from {immagini} where "
                                               "{Immagini.Autoid} = 1")),
        "uno");
}

// Keys and defaults of a table created quoted in lower case, asked for by
// any spelling, come back under the name they were asked by.
TEST_F(CatalogueNamesTest, TableFactsOfALowerCaseTable) {
    EXPECT_EQ(db::primaryKeyColumns(db.connection(), QString("IMMAGINI")), QStringList{"autoid"});
    const auto defaults = db::columnDefaults(db.connection(), QStringList{"Immagini"});
    EXPECT_EQ(defaults.value("Immagini").constants.value("TESTO"), "x");
}

} // namespace
