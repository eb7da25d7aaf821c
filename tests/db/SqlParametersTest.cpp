// SPDX-License-Identifier: Apache-2.0

#include "db/firebird/SqlParameters.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "support/TempFirebird.h"

#include <gtest/gtest.h>

// Each row pairs a statement with the text parse must return, where every marker outside quotes
// and comments becomes ?, and with the marker names in the order met, spelled as written and
// repeated when repeated.
TEST(SqlParameters, MarkersOutsideQuotesAndComments) {
    struct Row {
        const char* text;
        const char* sql;
        QStringList markers;
    };
    // A doubled quote stays inside its text, a line comment runs to its newline, a marker name may
    // hold an underscore, digits and $, an unclosed quote hides the rest of the text, and the
    // colons inside a quoted time are no markers.
    const Row rows[] = {
        {"select * from t where a = :cod", "select * from t where a = ?", {"cod"}},
        {"where a = :X and b = :x or c = :Y", "where a = ? and b = ? or c = ?", {"X", "x", "Y"}},
        {"where a = ':no' and b = :yes", "where a = ':no' and b = ?", {"yes"}},
        {"where a = 'it''s :no' and b = :yes", "where a = 'it''s :no' and b = ?", {"yes"}},
        {"select \":no\" from t where b=:yes", "select \":no\" from t where b=?", {"yes"}},
        {"select 1 -- :no\nfrom t where :yes=1", "select 1 -- :no\nfrom t where ?=1", {"yes"}},
        {"select /* :no */ 1 from t where c=:c_1$",
         "select /* :no */ 1 from t where c=?",
         {"c_1$"}},
        {"select `a:no` from t", "select `a:no` from t", {}},
        {"select 'open :no", "select 'open :no", {}},
        {"time '10:30:00'", "time '10:30:00'", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const db::SqlParameters p = db::SqlParameters::parse(QString::fromUtf8(r.text));
        EXPECT_EQ(p.sql, QString::fromUtf8(r.sql));
        EXPECT_EQ(p.markers, r.markers);
    }
    // names() keeps one entry per name whatever its case, spelled as first met: X, x and y give X
    // and y.
    EXPECT_EQ(db::SqlParameters::parse("a = :X or b = :x or c = :y").names(),
              (QStringList{"X", "y"}));
}

TEST(QueryParameters, RepeatedNameAnyCaseAndQuotedTextThroughTheDatabase) {
    qvtest::TempFirebird fdb;
    fdb.connection().execute("create table t (a integer, b varchar(20))");
    fdb.connection().execute("insert into t values (1, ':cod')");
    fdb.connection().execute("insert into t values (2, 'due')");
    fdb.connection().execute("insert into t values (3, ':cod')");

    // COD, cod and Cod are one parameter, so setting it once binds both markers (a = 1 or a = 3),
    // while ':cod' stays a literal that keeps out row 2, whose b is 'due'.
    db::Query q(fdb.connection(), "select a from t /* :ignored */ where (a = :COD or a = :cod + 2) "
                                  "and b = ':cod' order by a");
    EXPECT_EQ(q.paramNames(), QStringList{"COD"});
    q.setParam("Cod", 1);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInt(), 1);
    q.next();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInt(), 3);
    q.next();
    EXPECT_TRUE(q.eof());

    try {
        q.setParam("ignored", 1);
        FAIL() << "a name inside a comment is no parameter";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("ignored")) << e.what();
    }
}

TEST(QueryParameters, TextParameterIsAValueNotSql) {
    qvtest::TempFirebird fdb;
    fdb.connection().execute("create table t (name varchar(40))");
    fdb.connection().execute("insert into t values ('Rossi')");
    db::Query q(fdb.connection(), "select count(*) from t where name = :n");
    // Bound as a value, the quotes are compared as characters, so no name matches and the count is
    // 0.
    q.setParam("n", db::Value::fromBytes("x' or '1'='1"));
    EXPECT_EQ(q.firstInt(), 0);
    q.setParam("n", db::Value::fromBytes("Rossi"));
    EXPECT_EQ(q.firstInt(), 1);
}
