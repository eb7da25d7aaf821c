// SPDX-License-Identifier: Apache-2.0

#include "cli/FailureDiagnosis.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "support/TempFirebird.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// The error of a statement on the connection; empty when it ran.
std::optional<db::DbError> errorOf(db::Connection& c, const QString& sql) {
    try {
        db::Query q(c, sql);
        q.open();
    } catch (const db::DbError& e) {
        return e;
    }
    return std::nullopt;
}

} // namespace

// The engine names a missing object as it looked for it; the database
// blamed is the one that lacks that name, not the one that lacks every
// spelling of it: a generator or table the target created quoted in lower
// case is the target's, whatever the source holds.
TEST(FailureDiagnosis, TheDatabaseBlamedIsTheOneThatLacksTheNameAsAskedFor) {
    const struct {
        const char* name;
        QStringList target;
        QStringList source;
        const char* statement; // run on the target
        const char* diagnosis;
    } cases[] = {
        {"a generator in lower case",
         {"create generator \"cod_an_gen\""},
         {},
         "select gen_id(cod_an_gen, 0) from rdb$database",
         "the target patient file has no generator COD_AN_GEN"},
        {"a table in lower case",
         {"create table \"clinica\" (autoid integer)"},
         {"create table clinica (autoid integer)"},
         "select * from clinica",
         "the target patient file has no table CLINICA"},
        {"a column beyond ASCII",
         {"create table t (\"Città\" integer)"},
         {"create table t (\"Cittò\" integer)"},
         "select r.\"Cittò\" from t r",
         "the target patient file has no column Cittò"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TempFirebird target;
        qvtest::TempFirebird source;
        for (const QString& sql : c.target)
            target.connection().execute(sql);
        for (const QString& sql : c.source)
            source.connection().execute(sql);
        const std::optional<db::DbError> e =
            errorOf(target.connection(), QString::fromUtf8(c.statement));
        ASSERT_TRUE(e);
        EXPECT_EQ(diagnoseMissingObject(*e, {{"target patient file", &target.connection()},
                                             {"source patient file", &source.connection()}}),
                  QString::fromUtf8(c.diagnosis));
    }
}
