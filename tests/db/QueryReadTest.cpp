// SPDX-License-Identifier: Apache-2.0

#include "db/DbError.h"
#include "db/Query.h"
#include "support/TempFirebird.h"

#include <gtest/gtest.h>

// Each test gets a temporary Firebird database holding one row, (7, 'Anna'). The unquoted column
// is stored upper-cased, while the quoted "Nome" keeps its case.
class QueryRead : public ::testing::Test {
protected:
    void SetUp() override {
        fdb.connection().execute(
            "create table anagrafica (Codice_Cliente integer, \"Nome\" varchar(30))");
        fdb.connection().execute("insert into anagrafica values (7, 'Anna')");
    }
    qvtest::TempFirebird fdb;
};

// Lookup ignores case both for the upper-cased CODICE_CLIENTE and for the mixed-case Nome.
// tableName is the engine's upper-cased name.
TEST_F(QueryRead, ColumnsInOrderByNameInAnyCase) {
    db::Query q(fdb.connection(), "select * from anagrafica");
    q.open();
    ASSERT_EQ(q.fieldCount(), 2);
    EXPECT_EQ(q.field(0).name(), "CODICE_CLIENTE");
    EXPECT_EQ(q.field(1).name(), "Nome");
    for (const char* name : {"codice_cliente", "CODICE_CLIENTE", "Codice_Cliente"})
        EXPECT_EQ(q.fieldByName(name).asInt(), 7) << name;
    EXPECT_EQ(q.fieldByName("NOME").asText(), "Anna");
    EXPECT_EQ(q.findField("nome"), &q.field(1));
    EXPECT_EQ(q.findField("cognome"), nullptr);
    EXPECT_EQ(q.tableName(), "ANAGRAFICA");
}

TEST_F(QueryRead, FailingLookupNamesTheColumn) {
    db::Query q(fdb.connection(), "select * from anagrafica");
    q.open();
    try {
        q.fieldByName("FATTO");
        FAIL() << "no such column";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("\"FATTO\"")) << e.what();
    }
}

TEST_F(QueryRead, OpenTwiceKeepsTheRowAndSettingSqlCloses) {
    db::Query q(fdb.connection(), "select * from anagrafica");
    q.open();
    // Opening an already open query leaves it on its row. With one row, the following next()
    // reaches eof and first() comes back to it.
    q.open();
    EXPECT_FALSE(q.eof());
    q.next();
    EXPECT_TRUE(q.eof());
    q.first();
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInt(), 7);
    q.setSql("select max(codice_cliente) from anagrafica where codice_cliente < 0");
    EXPECT_FALSE(q.isOpen());
    // firstInt is called on the closed query and still returns the value, so it opens the query
    // itself.
    EXPECT_EQ(q.firstInt(), 0); // a null maximum reads as 0
}

// 20000 rows of 200 characters each. The ids run from 0 to 19999 and sum to 20000*19999/2 =
// 199,990,000, which checks that every row is read exactly once.
TEST_F(QueryRead, ReadsEveryRowOfALargeTableOneByOne) {
    fdb.connection().execute("create table big (id integer, pad varchar(200))");
    fdb.connection().execute(
        "execute block as declare i integer = 0; begin while (i < 20000) do begin "
        "insert into big values (:i, lpad('', 200, 'x')); i = i + 1; end end");
    db::Query q(fdb.connection(), "select * from big");
    q.open();
    std::int64_t rows = 0, sum = 0;
    for (; !q.eof(); q.next()) {
        ++rows;
        sum += q.field(0).asInt();
    }
    EXPECT_EQ(rows, 20000);
    EXPECT_EQ(sum, 20000LL * 19999 / 2);
}
