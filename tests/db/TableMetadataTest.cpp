/*
 * Checks that primaryKeyColumns and columnDefaults, given a list of tables, return for each table
 * what the one-table calls return. Three tables cover a two-column key, a default the database
 * computes, and no key at all, and ASSENTE names no table.
 */
#include "db/TableMetadata.h"
#include "migration/MigrationTestSupport.h"
#include "support/TempFirebird.h"

#include <gtest/gtest.h>

using qvtest::run;

namespace {

// Read for several tables at once, each table gets what reading it alone
// gets: keys in key order, defaults apart, a table without a key or absent
// gets nothing.
TEST(TableMetadata, ManyTablesReadTogetherMatchEachAlone) {
    qvtest::TempFirebird db;
    run(db.connection(),
        {"create table DUE (b integer not null, a integer not null, t varchar(5) default 'x',"
         " n integer default 7, primary key (b, a))",
         "create table UNA (id integer not null primary key, d date default current_date,"
         " v varchar(5))",
         "create table NESSUNA (c integer default 1)"});
    const QStringList tables = {"DUE", "UNA", "NESSUNA", "ASSENTE"};

    const auto keys = db::primaryKeyColumns(db.connection(), tables);
    const auto defaults = db::columnDefaults(db.connection(), tables);
    // Key columns come back upper case and in the order of primary key (b, a), not in the order of
    // the table's columns.
    EXPECT_EQ(keys.value("DUE"), (QStringList{"B", "A"}));
    EXPECT_EQ(keys.value("UNA"), QStringList{"ID"});
    EXPECT_FALSE(keys.contains("NESSUNA"));
    EXPECT_EQ(defaults.value("DUE").constants.value("T"), "x");
    EXPECT_EQ(defaults.value("DUE").constants.value("N"), "7");
    // A current_date default lands in filled and not in constants, and a column without a default
    // is in neither.
    EXPECT_TRUE(defaults.value("UNA").filled.contains("D"));
    EXPECT_FALSE(defaults.value("UNA").constants.contains("D"));
    EXPECT_FALSE(defaults.value("UNA").filled.contains("V"));
    EXPECT_EQ(defaults.value("NESSUNA").constants.value("C"), "1");
    EXPECT_FALSE(defaults.contains("ASSENTE"));

    // value() on a missing table gives an empty result, so the one-table calls must also give
    // empty results for NESSUNA's key and for ASSENTE.
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(db::primaryKeyColumns(db.connection(), table), keys.value(table));
        const db::ColumnDefaults alone = db::columnDefaults(db.connection(), table);
        EXPECT_EQ(alone.filled, defaults.value(table).filled);
        EXPECT_EQ(alone.constants, defaults.value(table).constants);
    }
}

} // namespace
