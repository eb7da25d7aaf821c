// SPDX-License-Identifier: Apache-2.0

#include "migration/run/SourceRowCounts.h"
#include "support/TempFirebird.h"

#include <gtest/gtest.h>

namespace {

// Each statement's count in its turn; one that fails gives none and the
// ones after it still count, so that a copy falls back to counting only
// the table it could not be told about.
TEST(SourceRowCounts, CountsEachStatementInItsTurn) {
    qvtest::TempFirebird db;
    db.connection().execute("create table t (n integer)");
    db.connection().execute("insert into t values (1)");
    db.connection().execute("insert into t values (2)");
    db.connection().disconnect();

    migration::SourceRowCounts counts(db.params(), {"select count(*) from t",
                                                    "select count(*) from missing_table",
                                                    "select count(*) from t where n > 1"});
    EXPECT_EQ(counts.count(0), std::optional<std::int64_t>(2));
    EXPECT_EQ(counts.count(1), std::nullopt);
    EXPECT_EQ(counts.count(2), std::optional<std::int64_t>(1));
    EXPECT_EQ(counts.count(3), std::nullopt); // no such statement
}

// A source it cannot open gives no counts, and asking does not wait forever.
TEST(SourceRowCounts, AnUnopenableSourceGivesNone) {
    qvtest::TempFirebird db;
    migration::SourceRowCounts counts(
        QStringLiteral("DriverID=FB\r\nDatabase=%1/no_such.fdb\r\nuser_name=SYSDBA").arg(db.dir()),
        {"select count(*) from rdb$database"});
    EXPECT_EQ(counts.count(0), std::nullopt);
}

} // namespace
