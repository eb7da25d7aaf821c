// SPDX-License-Identifier: Apache-2.0

#include "db/DbError.h"
#include "db/Query.h"
#include "support/TempFirebird.h"

#include <gtest/gtest.h>
#include <optional>

using db::Value;

// The key is numero, stato defaults to 'aperta', importo keeps two decimals and note_cliniche is a
// text blob. rows() reads every row as text, with null shown as "<null>", so results compare as
// plain lists.
class QueryWrite : public ::testing::Test {
protected:
    void SetUp() override {
        fdb.connection().execute("create table cartelle (numero integer not null primary key,"
                                 " codice_cliente integer,"
                                 " mod_sconto varchar(1),"
                                 " stato varchar(10) default 'aperta',"
                                 " importo numeric(15,2),"
                                 " note_cliniche blob sub_type 1)");
    }
    std::vector<QStringList> rows(const QString& sql) {
        std::vector<QStringList> out;
        db::Query q(fdb.connection(), sql);
        for (q.open(); !q.eof(); q.next()) {
            QStringList row;
            for (int i = 0; i < q.fieldCount(); ++i)
                row << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asText());
            out.push_back(row);
        }
        return out;
    }
    qvtest::TempFirebird fdb;
};

// onNewRecord runs inside each append before the caller sets anything: each time it sees
// MOD_SCONTO null and sets "0". The insert names only the assigned columns, so an unassigned stato
// takes its default.
TEST_F(QueryWrite, AppendRunsTheHookFirstAndInsertsOnlyAssignedColumns) {
    db::Query q(fdb.connection(), "select * from cartelle");
    std::vector<bool> nullWhenHookRan;
    q.onNewRecord = [&](db::Query& self) {
        nullWhenHookRan.push_back(self.fieldByName("MOD_SCONTO").isNull());
        self.fieldByName("MOD_SCONTO").setText("0");
    };
    q.open();
    q.append();
    q.fieldByName("numero").setInt(1);
    q.post();
    q.append();
    q.fieldByName("numero").setInt(2);
    q.fieldByName("mod_sconto").setText("5"); // replaces the hook's value
    q.fieldByName("stato").setText("chiusa");
    q.post();
    // Row 3 assigns numero, importo and the hook's mod_sconto, but not stato, so 'aperta' applies
    // again. 12.345 is stored in numeric(15,2) as 12.35.
    q.append(); // back to the first set of columns: the default must apply again
    q.fieldByName("numero").setInt(3);
    q.fieldByName("importo").setValue(Value::fromDouble(12.345));
    q.post();
    q.append();
    q.fieldByName("numero").setInt(4);
    // clear() counts as an assignment, so stato is inserted as null and the default does not
    // apply.
    q.fieldByName("stato").clear(); // assigned null is stored as null
    q.post();
    q.close();

    EXPECT_EQ(nullWhenHookRan, (std::vector<bool>{true, true, true, true}));
    const std::vector<QStringList> expected = {
        {"1", "<null>", "0", "aperta", "<null>", "<null>"},
        {"2", "<null>", "5", "chiusa", "<null>", "<null>"},
        {"3", "<null>", "0", "aperta", "12.35", "<null>"},
        {"4", "<null>", "0", "<null>", "<null>", "<null>"},
    };
    EXPECT_EQ(rows("select * from cartelle order by numero"), expected);
}

// Each refused assignment must name the table, the column and the value. The values are a word for
// an integer, "12,3x", 2^40 = 1099511627776, which exceeds a 32-bit integer, and a date, whose
// shown text is empty, so only the table and column are checked for it. No open is needed before
// append.
TEST_F(QueryWrite, FailedConversionNamesTableColumnAndValue) {
    db::Query q(fdb.connection(), "select * from cartelle");
    q.append();
    struct Bad {
        const char* column;
        Value value;
        const char* shown;
    };
    const Bad bad[] = {
        {"CODICE_CLIENTE", Value::fromBytes("dodici"), "dodici"},
        {"IMPORTO", Value::fromBytes("12,3x"), "12,3x"},
        {"CODICE_CLIENTE", Value::fromInt(1LL << 40), "1099511627776"},
        {"NUMERO", Value::fromDate(QDate(2020, 1, 1)), ""},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.column);
        try {
            q.fieldByName(b.column).setValue(b.value);
            FAIL() << "conversion should fail";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains("CARTELLE")) << e.what();
            EXPECT_TRUE(e.message().contains(b.column)) << e.what();
            EXPECT_TRUE(e.message().contains(b.shown)) << e.what();
        }
    }
    // Text that is a number is converted, with either decimal mark.
    q.fieldByName("IMPORTO").setText("-3,456");
    EXPECT_EQ(q.fieldByName("IMPORTO").asValue(), Value::fromScaled(-346, 2));
    q.cancel();
}

// Inside one BatchGuard, the second post of numero 1 fails with unique-key violation 335544665.
// After cancel the batch keeps working, so 3 is stored and the table ends as 1, 2, 3.
TEST_F(QueryWrite, RefusedRowLeavesTheBatchUsableAndCancelDropsIt) {
    db::Query q(fdb.connection(), "select * from cartelle");
    q.open();
    {
        db::BatchGuard batch(fdb.connection());
        for (int numero : {1, 2, 1, 3}) {
            q.append();
            q.fieldByName("numero").setInt(numero);
            try {
                q.post();
            } catch (const db::DbError& e) {
                EXPECT_EQ(numero, 1);
                // The engine names the table in the violation's arguments.
                const db::StatusEntry* violation = e.entry(335544665); // unique key violation
                ASSERT_NE(violation, nullptr) << e.what();
                EXPECT_TRUE(violation->texts.contains("CARTELLE")) << e.what();
                q.cancel();
            }
        }
    }
    EXPECT_EQ(rows("select numero from cartelle order by numero"),
              (std::vector<QStringList>{{"1"}, {"2"}, {"3"}}));
}

// The lookup of an unknown column throws out of the guard's scope after two posts. Reading after a
// reconnect shows those two rows were committed, not only visible inside the old transaction.
TEST_F(QueryWrite, RowsStoredBeforeAnErrorLeavingTheBatchStayStored) {
    db::Query q(fdb.connection(), "select * from cartelle");
    try {
        db::BatchGuard batch(fdb.connection());
        for (int numero : {1, 2}) {
            q.append();
            q.fieldByName("numero").setInt(numero);
            q.post();
        }
        q.fieldByName("no_such_column");
    } catch (const db::DbError&) {
    }
    q.close();
    fdb.connection().reconnect();
    EXPECT_EQ(rows("select numero from cartelle order by numero"),
              (std::vector<QStringList>{{"1"}, {"2"}}));
}

// "first 1 ... order by numero desc" selects row 2, whose note_cliniche is null. asText reads that
// null as empty, so the stored result is just "nuovo\r\n". Row 1 keeps "vecchio", showing the
// update went by key.
TEST_F(QueryWrite, EditStoresTheCurrentRowByItsKey) {
    fdb.connection().execute(
        "insert into cartelle (numero, codice_cliente, note_cliniche) values (1, 10, 'vecchio')");
    fdb.connection().execute("insert into cartelle (numero, codice_cliente) values (2, 10)");
    db::Query q(fdb.connection(), "select first 1 * from cartelle where codice_cliente = "
                                  ":codice_cliente order by numero desc");
    q.setParam("CODICE_CLIENTE", 10);
    q.open();
    q.edit();
    q.fieldByName("note_cliniche").setText(q.fieldByName("note_cliniche").asText() + "nuovo\r\n");
    q.post();
    q.close();
    EXPECT_EQ(rows("select numero, note_cliniche from cartelle order by numero"),
              (std::vector<QStringList>{{"1", "vecchio"}, {"2", "nuovo\r\n"}}));
}

// Odd rows insert numero only and even rows also set stato, so two column sets alternate. The
// edits alternate codice_cliente and mod_sconto again, so each kept statement must still bind to
// its own row.
TEST_F(QueryWrite, RowsOfAlternatingColumnsEachStoreTheirOwn) {
    // The statements of each set of columns are kept; every row must still
    // reach its own columns and its own row.
    db::Query q(fdb.connection(), "select * from cartelle order by numero");
    q.open();
    for (int numero = 1; numero <= 4; ++numero) {
        q.append();
        q.fieldByName("numero").setInt(numero);
        if (numero % 2 == 0)
            q.fieldByName("stato").setText("pari");
        q.post();
    }
    q.close();
    q.open();
    for (; !q.eof(); q.next()) {
        const std::int64_t numero = q.fieldByName("numero").asInt();
        q.edit();
        if (numero % 2 == 1)
            q.fieldByName("codice_cliente").setInt(numero * 10);
        else
            q.fieldByName("mod_sconto").setText(QString::number(numero));
        q.post();
    }
    q.close();
    EXPECT_EQ(rows("select numero, codice_cliente, mod_sconto, stato from cartelle order by 1"),
              (std::vector<QStringList>{{"1", "10", "<null>", "aperta"},
                                        {"2", "<null>", "2", "pari"},
                                        {"3", "30", "<null>", "aperta"},
                                        {"4", "<null>", "4", "pari"}}));
}

// At eof there is no row to edit, so edit() switches to Insert and post stores a new row.
TEST_F(QueryWrite, EditWithoutACurrentRowStartsANewOne) {
    db::Query q(fdb.connection(), "select first 1 * from cartelle where codice_cliente = :c");
    q.setParam("c", 99);
    q.open();
    ASSERT_TRUE(q.eof());
    q.edit();
    EXPECT_EQ(q.state(), db::Query::State::Insert);
    q.fieldByName("numero").setInt(5);
    q.fieldByName("note_cliniche").setText("diario");
    q.post();
    EXPECT_EQ(rows("select numero, note_cliniche from cartelle"),
              (std::vector<QStringList>{{"5", "diario"}}));
}

// With no key, and with two rows sharing codice 1, editing the first 'a' row must change only
// (1,'a'). The result is compared as a set because list() gives no order.
TEST(QueryWriteNoKey, EditOfATableWithoutKeyChangesOnlyThatRow) {
    qvtest::TempFirebird fdb;
    fdb.connection().execute("create table note (codice integer, testo varchar(20))");
    for (const char* sql : {"insert into note values (1, 'a')", "insert into note values (1, 'b')",
                            "insert into note values (2, 'a')"})
        fdb.connection().execute(sql);
    db::Query q(fdb.connection(), "select * from note where testo = 'a' order by codice");
    q.open();
    q.edit();
    q.fieldByName("testo").setText("z");
    q.post();
    q.close();
    db::Query check(fdb.connection(), "select list(codice || testo, ',') from note");
    check.open();
    const QStringList stored = check.field(0).asText().split(',');
    EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()), (QSet<QString>{"1z", "1b", "2a"}));
}

// A diary grows by appends: what it held stays byte for byte, also bytes no
// character stands for and texts of many blob segments.
TEST_F(QueryWrite, AppendTextKeepsTheStoredBytesAndAddsTheNew) {
    // The text grows past 3,000,000 bytes of repeated lines, each holding the bytes \xE8 and \x80.
    QByteArray longText;
    for (int i = 0; longText.size() < 3'000'000; ++i)
        longText += "Controllo " + QByteArray::number(i) + " caff\xE8 \x80\r\n";
    const struct {
        std::optional<QByteArray> stored;
        QString added;
        QByteArray expected;
        // stored is nullopt when the column is left null.
        bool leftInTheDatabase; // until the row is written: never held whole
    } cases[] = {
        {std::nullopt, u"Perché €\r\n"_qs, "Perch\xE9 \x80\r\n", false},
        {QByteArray(""), u"nuovo"_qs, "nuovo", false},
        {QByteArray("\x81\x8D\x8F\x90\x9D caff\xE8|"), u"città"_qs,
         "\x81\x8D\x8F\x90\x9D caff\xE8|citt\xE0", false},
        {longText, u"fine €"_qs, longText + "fine \x80", true},
    };
    int numero = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(numero);
        ++numero;
        {
            db::Query q(fdb.connection(), "select * from cartelle");
            q.open();
            q.append();
            q.fieldByName("numero").setInt(numero);
            if (c.stored)
                q.fieldByName("note_cliniche").setValue(Value::fromBytes(*c.stored));
            q.post();
        }
        db::Query q(fdb.connection(), "select * from cartelle where numero = :n");
        q.setParam("N", numero);
        q.open();
        q.edit();
        // appendText adds to what is stored. Only the long case stays a reference to the stored
        // blob until post, so storedBlob is non-null there. The short cases are read in.
        q.fieldByName("note_cliniche").appendText(c.added);
        EXPECT_EQ(q.fieldByName("note_cliniche").asValue().storedBlob() != nullptr,
                  c.leftInTheDatabase);
        q.post();
        q.close();
        q.open();
        // The row is reopened so the comparison sees the bytes the database holds, byte for byte.
        EXPECT_TRUE(q.fieldByName("note_cliniche").asBytes() == c.expected);
    }
}

// A query opened only to append reads no row of what the table holds, stores
// what is appended, and reads the table afresh when asked to start over.
TEST_F(QueryWrite, OpenedForAppendStoresWithoutReadingAndFirstReadsAfresh) {
    fdb.connection().execute("insert into cartelle (numero, codice_cliente) values (1, 10)");
    db::Query q(fdb.connection(), "select numero from cartelle order by numero");
    // openForAppend leaves the query open at eof with null fields and reads none of the stored
    // rows, so row 1 is unseen. After the post, first() reads the table afresh and finds both 1
    // and 2 in order.
    q.openForAppend();
    EXPECT_TRUE(q.isOpen());
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.fieldByName("NUMERO").isNull());
    q.append();
    q.fieldByName("NUMERO").setInt(2);
    q.post();
    q.first();
    std::vector<std::int64_t> read;
    for (; !q.eof(); q.next())
        read.push_back(q.fieldByName("NUMERO").asInt());
    EXPECT_EQ(read, (std::vector<std::int64_t>{1, 2}));
}
