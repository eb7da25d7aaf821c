// SPDX-License-Identifier: Apache-2.0

#include "MigrationTestSupport.h"
#include "common/Translations.h"
#include "db/ColumnType.h"
#include "db/DbError.h"
#include "db/NumberFit.h"
#include "migration/report/RefusalWording.h"
#include "migration/report/RefusedRowJson.h"
#include "migration/run/ImportModule.h"
#include "migration/verify/ExpectedNumber.h"
#include "migration/verify/KeyedTableComparison.h"
#include "support/Dialect1Firebird.h"
#include "support/TempFirebird.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

using qvtest::rows;

namespace {

// A column of a database of dialect 3, or of dialect 1.
struct Column {
    // Chooses the fixture's Dialect1Firebird pair over the TempFirebird pair.
    bool dialect1;
    // Pasted as written into the create table statement.
    const char* type;
    // Held as a double: its rows go in as doubles, not through the engine's
    // reading of a literal.
    bool binary;
};

// One source row and what the copy must make of it.
struct Row {
    const char* value;  // the source's value, in decimal
    // A null here also means reason holds the expected English wording, matched in row order
    // against the refusals.
    const char* stored; // what the target holds; nullptr: refused
    const char* reason = nullptr;
    // Left null where only the English wording is checked.
    const char* italian = nullptr; // the reason in Italian, where checked
};

// Each case gets a table of its own, named N1, N2 and so on in order.
struct NumberCase {
    const char* name;
    Column source;
    Column target;
    std::vector<Row> rows;
};

// In dialect 1 a NUMERIC(15,2) is held as a double, so its rows are bound as doubles, like a plain
// DOUBLE.
const Column dialect1Numeric{true, "numeric(15,2)", true};
const Column dialect1Double{true, "double precision", true};
const Column doubleColumn{false, "double precision", true};

std::vector<NumberCase> numberCases() {
    // Limits traced: a NUMERIC(18,4) holds INT64_MAX scaled by 4 decimals, 922337203685477.5807;
    // at 6 decimals it holds 9223372036854.775807; a NUMERIC(4,2) holds 32767 scaled by 2, 327.67.
    // The double 2.675 lies just below 2.675, but its shortest form "2.675" rounds half away from
    // zero to 2.68.
    return {
        {"a dialect 1 NUMERIC(15,2), a DOUBLE, into a NUMERIC(15,4)",
         dialect1Numeric,
         {false, "numeric(15,4)", false},
         {{"9999999999999.99", "9999999999999.9900"},
          {"-9999999999999.99", "-9999999999999.9900"},
          {"0.1", "0.1000"},
          {"922337203685477.5807", nullptr,
           "V (NUMERIC): \"922337203685477.6\" is more than the column holds: at most "
           "922337203685477.5807",
           "V (NUMERIC): \"922337203685477.6\" supera quanto la colonna accetta: al massimo "
           "922337203685477.5807"}}},
        {"a DOUBLE into a NUMERIC(15,2): its shortest form rounded, halves away from zero",
         doubleColumn,
         {false, "numeric(15,2)", false},
         {{"2.675", "2.68"},
          {"-2.675", "-2.68"},
          {"1.005", "1.01"},
          {"0.125", "0.13"},
          {"1e-300", "0.00"},
          // The double nearest is 92233720368547744, whose shortest form is
          // 9.223372036854774e16.
          {"92233720368547750", "92233720368547740.00"},
          {"92233720368547758.07", nullptr,
           "V (NUMERIC): \"92233720368547760\" is more than the column holds: at most "
           "92233720368547758.07"}}},
        {"a DOUBLE at the ends of a NUMERIC(18,4)",
         doubleColumn,
         {false, "numeric(18,4)", false},
         {{"922337203685477.5", "922337203685477.5000"},
          {"922337203685477.6", nullptr,
           "V (NUMERIC): \"922337203685477.6\" is more than the column holds: at most "
           "922337203685477.5807"},
          {"-922337203685477.5", "-922337203685477.5000"},
          {"-922337203685477.6", nullptr,
           "V (NUMERIC): \"-922337203685477.6\" is less than the column holds: at least "
           "-922337203685477.5808",
           "V (NUMERIC): \"-922337203685477.6\" è meno di quanto la colonna accetta: almeno "
           "-922337203685477.5808"},
          {"0.00005", "0.0001"},
          {"-0.00005", "-0.0001"},
          {"0.00004999", "0.0000"},
          {"1.7976931348623157e308", nullptr,
           "V (NUMERIC): \"1.7976931348623157e+308\" is more than the column holds: at most "
           "922337203685477.5807"}}},
        {"a NUMERIC(18,4) at its limits into six decimals",
         {false, "numeric(18,4)", false},
         {false, "numeric(18,6)", false},
         {{"9223372036854.7758", "9223372036854.775800"},
          {"9223372036854.7759", nullptr,
           "V (NUMERIC): \"9223372036854.7759\" is more than the column holds: at most "
           "9223372036854.775807"},
          {"-9223372036854.7758", "-9223372036854.775800"},
          {"-9223372036854.7759", nullptr,
           "V (NUMERIC): \"-9223372036854.7759\" is less than the column holds: at least "
           "-9223372036854.775808"},
          {"922337203685477.5807", nullptr,
           "V (NUMERIC): \"922337203685477.5807\" is more than the column holds: at most "
           "9223372036854.775807"}}},
        {"a NUMERIC(15,4) into a SMALLINT",
         {false, "numeric(15,4)", false},
         {false, "smallint", false},
         {{"32767.4999", "32767"},
          {"32767.5", nullptr,
           "V (SMALLINT): \"32767.5000\" is more than the column holds: at most 32767"},
          {"-32768.4999", "-32768"},
          {"-32768.5", nullptr,
           "V (SMALLINT): \"-32768.5000\" is less than the column holds: at least -32768"}}},
        {"a NUMERIC(15,4) into a NUMERIC(4,2), a SMALLINT with two decimals",
         {false, "numeric(15,4)", false},
         {false, "numeric(4,2)", false},
         {{"327.6749", "327.67"},
          {"327.675", nullptr,
           "V (NUMERIC): \"327.6750\" is more than the column holds: at most 327.67"},
          {"-327.68", "-327.68"}}},
        {"a NUMERIC(15,4) into an INTEGER",
         {false, "numeric(15,4)", false},
         {false, "integer", false},
         {{"2147483647.4999", "2147483647"},
          {"2147483647.5", nullptr,
           "V (INTEGER): \"2147483647.5000\" is more than the column holds: at most "
           "2147483647"}}},
        {"a NUMERIC(18,2) into a dialect 1 NUMERIC(15,2), a DOUBLE",
         {false, "numeric(18,2)", false},
         dialect1Numeric,
         {{"9999999999999.99", "9999999999999.99"},
          {"-12345678901234.56", "-12345678901234.56"},
          {"0.01", "0.01"},
          {"999999999999999.99", nullptr,
           "V (DOUBLE PRECISION): \"999999999999999.99\" has no exact value in the column's "
           "type; the nearest it holds is 1000000000000000",
           "V (DOUBLE PRECISION): \"999999999999999.99\" non ha un valore esatto nel tipo della "
           "colonna; il più vicino che accetta è 1000000000000000"}}},
        {"a NUMERIC(18,4) at its limits into a dialect 1 DOUBLE",
         {false, "numeric(18,4)", false},
         dialect1Double,
         {{"99999999999999.9999", nullptr,
           "V (DOUBLE PRECISION): \"99999999999999.9999\" has no exact value in the column's "
           "type; the nearest it holds is 100000000000000"},
          {"-922337203685477.5808", nullptr,
           "V (DOUBLE PRECISION): \"-922337203685477.5808\" has no exact value in the column's "
           "type; the nearest it holds is -922337203685477.6"},
          {"12345.6789", "12345.6789"}}},
        {"a BIGINT into a DOUBLE PRECISION",
         {false, "bigint", false},
         doubleColumn,
         {{"9007199254740992", "9007199254740992"},
          {"9007199254740993", nullptr,
           "V (DOUBLE PRECISION): \"9007199254740993\" has no exact value in the column's type; "
           "the nearest it holds is 9007199254740992"},
          {"9223372036854775807", nullptr,
           "V (DOUBLE PRECISION): \"9223372036854775807\" has no exact value in the column's "
           "type; the nearest it holds is 9223372036854776000"}}},
        {"a dialect 1 DOUBLE into a dialect 1 NUMERIC(15,2): every double as it is",
         dialect1Double,
         dialect1Numeric,
         {{"999999999999999.99", "1000000000000000"},
          {"0.1", "0.1"},
          {"0.30000000000000004", "0.30000000000000004"},
          {"1.7976931348623157e308", "1.7976931348623157e+308"},
          {"-4.9406564584124654e-324", "-5e-324"}}},
        {"a FLOAT by the float's own shortest form",
         {false, "float", true},
         {false, "numeric(18,10)", false},
         {{"0.1", "0.1000000000"}, {"16777217", "16777216.0000000000"}}},
        {"an INTEGER into a FLOAT",
         {false, "integer", false},
         {false, "float", false},
         {{"16777216", "16777216"},
          {"16777217", nullptr,
           "V (FLOAT): \"16777217\" has no exact value in the column's type; the nearest it "
           "holds is 16777216"}}},
    };
}

// Source and target databases of both dialects, each case a table of its
// own in them.
class ExactNumbers : public ::testing::Test {
protected:
    // Connection text for the import module, which opens its own connections from it.
    QString params(bool dialect1, bool target) const {
        if (dialect1)
            return target ? oldTarget.params() : oldSource.params();
        return target ? newTarget.params() : newSource.params();
    }
    // Dialect 1 connections are fixture members opened on the Dialect1Firebird params; dialect 3
    // ones belong to TempFirebird.
    db::Connection& connection(bool dialect1, bool target) {
        if (dialect1)
            return target ? oldTargetConnection : oldSourceConnection;
        return target ? newTarget.connection() : newSource.connection();
    }
    // Dialect 1 tables are made through the Dialect1Firebird's run and the others through the
    // dialect 3 connection.
    void create(const Column& column, bool target, const QString& table) {
        const QString sql = QString("create table %1 (id integer not null primary key, v %2)")
                                .arg(table, column.type);
        if (column.dialect1)
            (target ? oldTarget : oldSource).run({sql});
        else
            connection(false, target).execute(sql);
    }

    qvtest::TempFirebird newSource;
    qvtest::TempFirebird newTarget;
    qvtest::Dialect1Firebird oldSource;
    qvtest::Dialect1Firebird oldTarget;
    // Members initialise in declaration order, so oldSource and oldTarget already exist when these
    // read their params; moving the declarations above them would break that.
    db::Connection oldSourceConnection{oldSource.params()};
    db::Connection oldTargetConnection{oldTarget.params()};
};

// Every number arrives as the same value, or its row is refused naming the
// column, the value and what the column holds; the comparison after the copy
// derives the same on its own and finds nothing else.
TEST_F(ExactNumbers, EachValueArrivesTheSameOrIsRefusedWithTheColumnsLimit) {
    // Case names make the shared databases' table names distinct, so cases do not see each other's
    // rows.
    int n = 0;
    for (const NumberCase& c : numberCases()) {
        SCOPED_TRACE(c.name);
        const QString table = QString("N%1").arg(++n);
        create(c.source, false, table);
        create(c.target, true, table);
        db::Connection& source = connection(c.source.dialect1, false);
        db::Connection& target = connection(c.target.dialect1, true);
        QStringList stored;
        for (int i = 0; i < static_cast<int>(c.rows.size()); ++i) {
            const Row& r = c.rows[static_cast<std::size_t>(i)];
            // A binary source gets the double nearest the decimal text through strtod, for example
            // 2.675 goes in just below 2.675; otherwise the engine reads the text as a literal.
            if (c.source.binary) {
                db::Query insert(source, QString("insert into %1 values (:id, :v)").arg(table));
                insert.setParam("id", db::Value::fromInt(i + 1));
                insert.setParam("v", db::Value::fromDouble(std::strtod(r.value, nullptr)));
                insert.execSql();
            } else {
                source.execute(
                    QString("insert into %1 values (%2, %3)").arg(table).arg(i + 1).arg(r.value));
            }
            // Only accepted rows go into stored, as "id|value", matching the form rows() returns.
            if (r.stored)
                stored << QString("%1|%2").arg(i + 1).arg(r.stored);
        }

        // IBDatabaseKD is given the source's params and IBDatabaseFile the target's; CopiaTabella
        // takes the target query first.
        migration::ImportModule m;
        m.IBDatabaseKD.setParams(params(c.source.dialect1, false));
        m.IBDatabaseFile.setParams(params(c.target.dialect1, true));
        m.IBDatabaseKD.connect();
        m.IBDatabaseFile.connect();
        {
            db::Query to(m.IBDatabaseFile, "select * from " + table);
            db::Query from(m.IBDatabaseKD, "select * from " + table);
            m.CopiaTabella(to, from, QString());
        }
        m.IBDatabaseFile.disconnect();
        m.IBDatabaseKD.disconnect();

        // The target is read through the test's own connection, not the module's.
        EXPECT_EQ(rows(target, QString("select id, v from %1 order by id").arg(table)), stored);
        const QList<migration::RefusedRow>& refused = m.lastSummary().refused;
        QStringList reasons, expected;
        for (const Row& r : c.rows)
            if (!r.stored)
                expected << r.reason;
        // Each refusal is worded and also passed through refusedRowJson and back; it must read the
        // same after the round trip.
        for (const migration::RefusedRow& r : refused) {
            reasons << migration::RefusalWording::reason(r);
            // The report keeps the facts: read back, the row is worded alike.
            EXPECT_EQ(migration::RefusalWording::reason(
                          migration::refusedRowFromJson(migration::refusedRowJson(r))),
                      reasons.last());
        }
        EXPECT_EQ(reasons, expected);
        {
            // While italian is in scope, RefusalWording gives the Italian text; the ASSERT stops
            // the case if those translations are not in place.
            const InstalledTranslations italian(QLocale(QLocale::Italian, QLocale::Italy));
            ASSERT_TRUE(italian.ours());
            // k steps through refused in step with the rows that have no stored value, so the k-th
            // refusal is paired with the k-th refused row. The bound check avoids reading past the
            // list when fewer rows were refused than expected, a case the English check already
            // fails.
            int k = 0;
            for (const Row& r : c.rows) {
                if (r.stored)
                    continue;
                if (r.italian && k < refused.size())
                    EXPECT_EQ(migration::RefusalWording::reason(refused[k]),
                              QString::fromUtf8(r.italian));
                ++k;
            }
        }

        // Given the refusals, the comparison counts refused rows as explained, so identical must
        // equal the accepted rows and any difference left must be explained.
        migration::RefusalIndex refusals(refused);
        migration::KeyedTableComparison comparison(source, target, {table, QString(), {"ID"}},
                                                   refusals);
        QList<migration::RowDifference> differences;
        const migration::TableComparison counted = comparison.run(differences);
        EXPECT_EQ(counted.identical, stored.size());
        for (const migration::RowDifference& d : differences)
            EXPECT_TRUE(d.explained())
                << d.keyText().toStdString() << " " << d.column.toStdString() << ": expected "
                << d.expected.toStdString() << ", found " << d.actual.toStdString();
        // The dialect 1 connections are fixture members that the next case opens again.
        oldSourceConnection.disconnect();
        oldTargetConnection.disconnect();
    }
}

// The comparison holds a target to the exact value: a double one unit in
// the last place off, a DOUBLE scaled in binary into a NUMERIC, a value
// rounded in silence into a dialect 1 DOUBLE are each a difference, shown so
// that the two values read apart.
TEST_F(ExactNumbers, TheComparisonFindsWhatIsOffByOneUnitAndShowsIt) {
    // Table D: both sides hold 0.1, except the target's row 2, which holds the double one step
    // above 0.1, shown as 0.10000000000000002.
    newSource.connection().execute(
        "create table d (id integer not null primary key, v double precision)");
    newTarget.connection().execute(
        "create table d (id integer not null primary key, v double precision)");
    for (db::Connection* c : {&newSource.connection(), &newTarget.connection()})
        for (int id = 1; id <= 2; ++id) {
            db::Query insert(*c, "insert into d values (:id, :v)");
            insert.setParam("id", db::Value::fromInt(id));
            const bool off = c == &newTarget.connection() && id == 2;
            insert.setParam("v", db::Value::fromDouble(off ? std::nextafter(0.1, 1.0) : 0.1));
            insert.execSql();
        }

    // In dialect 1 both columns are doubles, so every row holds the doubles 9999999999999.99 and
    // 2.675.
    oldSource.run({"create table n (id integer not null primary key, v4 numeric(15,2),"
                   " v2 numeric(15,2))"});
    for (int id = 1; id <= 3; ++id) {
        db::Query insert(oldSourceConnection, "insert into n values (:id, :a, :b)");
        insert.setParam("id", db::Value::fromInt(id));
        insert.setParam("a", db::Value::fromDouble(9999999999999.99));
        insert.setParam("b", db::Value::fromDouble(2.675));
        insert.execSql();
    }
    // Row 1 has V4 as binary scaling leaves it and V2 right; row 2 has V4 right and V2 at 2.67,
    // the double's value cut rather than rounded from its shortest form; row 3 has both right.
    qvtest::run(newTarget.connection(),
                {"create table n (id integer not null primary key, v4 numeric(15,4),"
                 " v2 numeric(15,2))",
                 // What scaling in binary stores.
                 "insert into n values (1, 9999999999999.9904, 2.68)",
                 "insert into n values (2, 9999999999999.99, 2.67)",
                 "insert into n values (3, 9999999999999.99, 2.68)"});

    // 999999999999999.99 fits NUMERIC(18,2) exactly, but a dialect 1 NUMERIC(15,2) is a double
    // whose nearest value is 1000000000000000.
    qvtest::run(newSource.connection(),
                {"create table r (id integer not null primary key, v numeric(18,2))",
                 "insert into r values (1, 999999999999999.99)"});
    // The expected text names both the exact value and the nearest the double holds, so the two
    // read apart.
    oldTarget.run({"create table r (id integer not null primary key, v numeric(15,2))",
                   // Rounded in silence.
                   "insert into r values (1, 1000000000000000)"});

    struct Expected {
        const char* key;
        const char* column;
        const char* expected;
        const char* found;
    };
    const struct {
        const char* table;
        db::Connection& source;
        db::Connection& target;
        std::vector<Expected> differences;
    } cases[] = {
        {"D",
         newSource.connection(),
         newTarget.connection(),
         {{"ID=2", "V", "0.1", "0.10000000000000002"}}},
        {"N",
         oldSourceConnection,
         newTarget.connection(),
         {{"ID=1", "V4", "9999999999999.9900", "9999999999999.9904"},
          {"ID=2", "V2", "2.68", "2.67"}}},
        {"R",
         newSource.connection(),
         oldTargetConnection,
         {{"ID=1", "V", "999999999999999.99 (the column's type holds it only as 1000000000000000)",
           "1000000000000000"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // With no refusals, every difference found must be one of those listed.
        const migration::RefusalIndex none;
        migration::KeyedTableComparison comparison(c.source, c.target, {c.table, QString(), {"ID"}},
                                                   none);
        QList<migration::RowDifference> differences;
        const migration::TableComparison counted = comparison.run(differences);
        // counted.different must agree with the list of differences.
        EXPECT_EQ(counted.different, static_cast<std::int64_t>(c.differences.size()));
        ASSERT_EQ(differences.size(), static_cast<qsizetype>(c.differences.size()));
        for (std::size_t i = 0; i < c.differences.size(); ++i) {
            const migration::RowDifference& d = differences[static_cast<qsizetype>(i)];
            EXPECT_EQ(d.keyText(), c.differences[i].key);
            EXPECT_EQ(d.column, c.differences[i].column);
            EXPECT_EQ(d.expected, c.differences[i].expected);
            EXPECT_EQ(d.actual, c.differences[i].found);
        }
    }
}

// Scale follows the engine's negative form: -4 means four decimals.
struct NumberColumn {
    db::ColumnType type;
    int scale;
};

// The copy's value of value in the column and the comparison's: both none,
// or equal. Fatal on a mismatch, so that a loop over thousands stops there.
void expectSameNumber(const db::Value& value, const NumberColumn& c) {
    // The copy reports a value that does not fit as nullopt, and expectedNumber throws DbError for
    // it; the catch turns that into none so the two can be compared.
    db::ColumnInfo info;
    info.type = c.type;
    info.scale = c.scale;
    const std::optional<db::Value> copied =
        db::numberForColumn(info, value, db::TextEncoding::Windows1252);
    std::optional<db::Value> proved;
    try {
        proved = migration::expectedNumber(value, info);
    } catch (const db::DbError&) {
    }
    // ASSERT, not EXPECT, so that the caller's HasFatalFailure check stops its loop here.
    ASSERT_EQ(copied.has_value(), proved.has_value())
        << value.asText().toStdString() << " into type " << static_cast<int>(c.type) << " scale "
        << c.scale;
    if (proved)
        ASSERT_TRUE(*copied == *proved)
            << value.asText().toStdString() << ": " << copied->asText().toStdString() << " against "
            << proved->asText().toStdString();
}

// The copy and the comparison work out a double's value in a column each
// on its own path; over many doubles of every size they agree, and a double
// reads back from its shown text as itself.
TEST(ExactNumbersAgree, CopyAndComparisonDeriveTheSameValues) {
    // Fixed seeds keep the 20000 doubles the same on every run.
    std::mt19937_64 random(29);
    std::uniform_int_distribution<int> power(-12, 20);
    std::uniform_real_distribution<double> unit(-10.0, 10.0);
    const NumberColumn columns[] = {{db::ColumnType::BigInt, -4},  {db::ColumnType::BigInt, -2},
                                    {db::ColumnType::Integer, -2}, {db::ColumnType::SmallInt, 0},
                                    {db::ColumnType::Double, 0},   {db::ColumnType::Float, 0}};
    for (int i = 0; i < 20000; ++i) {
        // Magnitudes run from about 1e-12 to 1e21, with either sign.
        double d = unit(random) * std::pow(10.0, power(random));
        // Half of them halves at the fourth decimal, where binary scaling slips.
        if (i % 2)
            d = std::round(d * 10000.0) / 10000.0 + 0.00005;
        const db::Value value = db::Value::fromDouble(d);
        // The shown text must read back through strtod as the same double and must match
        // Value::asText, since both paths work from it.
        const QString shown = migration::doubleText(value);
        ASSERT_EQ(std::strtod(shown.toLatin1().constData(), nullptr), d) << shown.toStdString();
        ASSERT_EQ(value.asText(), shown);
        for (const NumberColumn& c : columns) {
            expectSameNumber(value, c);
            // Stops at the first mismatch, so one fault is reported once rather than thousands of
            // times.
            if (HasFatalFailure())
                return;
        }
    }
}

// An exact number into an integer type of as many decimals or more, the
// comparison's short way, lands where the copy's does, to the ends of each
// type; one of more decimals than the column holds still rounds as the copy.
TEST(ExactNumbersAgree, CopyAndComparisonCarryExactNumbersAlike) {
    std::mt19937_64 random(31);
    std::uniform_int_distribution<int> power(0, 18);
    std::uniform_int_distribution<int> scale(0, 6);
    std::uniform_int_distribution<int> near(-3, 3);
    // Each integer type's limits and the values one past them, plus 327675, which at three
    // decimals is 327.675, the NUMERIC(4,2) edge seen earlier.
    const std::int64_t ends[] = {0,         1,         -1,        32767,     -32768,
                                 32768,     -32769,    INT32_MAX, INT32_MIN, 2147483648LL,
                                 INT64_MAX, INT64_MIN, 99999999,  -5,        327675};
    std::vector<db::Value> values;
    // Each end at every scale from 0 to 6: 15 by 7 gives 105 values; scale 0 goes in as a plain
    // integer.
    for (const std::int64_t n : ends)
        for (int s = 0; s <= 6; ++s)
            values.push_back(s == 0 ? db::Value::fromInt(n) : db::Value::fromScaled(n, s));
    for (int i = 0; i < 20000; ++i) {
        // Up to 19 digits, each step n*10 plus a digit from -3 to 3, so |n| stays at most 3.33e18,
        // within int64.
        std::int64_t n = near(random);
        for (int p = power(random); p > 0; --p)
            n = n * 10 + near(random);
        const int s = scale(random);
        values.push_back(s == 0 ? db::Value::fromInt(n) : db::Value::fromScaled(n, s));
    }
    // Column scales both above and below the value's own, from 0 to 6 decimals, so rounding into
    // fewer decimals is checked too.
    const NumberColumn columns[] = {{db::ColumnType::BigInt, 0},   {db::ColumnType::BigInt, -2},
                                    {db::ColumnType::BigInt, -4},  {db::ColumnType::BigInt, -6},
                                    {db::ColumnType::Integer, 0},  {db::ColumnType::Integer, -2},
                                    {db::ColumnType::SmallInt, 0}, {db::ColumnType::SmallInt, -2}};
    for (const db::Value& value : values) {
        for (const NumberColumn& c : columns) {
            expectSameNumber(value, c);
            if (HasFatalFailure())
                return;
        }
    }
}

} // namespace
