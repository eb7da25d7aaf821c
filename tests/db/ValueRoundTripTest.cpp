// SPDX-License-Identifier: Apache-2.0

#include "db/DbError.h"
#include "db/Query.h"
#include "support/TempFirebird.h"

#include <gtest/gtest.h>

using db::Value;

namespace {

const char* const allTypes = "create table every_type ("
                             " id integer not null primary key,"
                             " c_small smallint, c_int integer, c_big bigint,"
                             " c_num numeric(9,2), c_money numeric(18,4), c_dec decimal(15,2),"
                             " c_double double precision, c_float float,"
                             " c_char char(5), c_varchar varchar(50),"
                             " c_date date, c_time time, c_stamp timestamp, c_bool boolean,"
                             " c_memo blob sub_type 1, c_bin blob sub_type 0)";

// A column of every_type, paired with the value written to it, which reading back must return
// equal.
struct Case {
    const char* column;
    Value value;
};

// The values sit at the edges of their types: the smallest smallint, the largest integer, a bigint
// one above its minimum, a numeric of 18 digits at scale 4, and a double sum that is not exactly
// 0.3. The binary blob starts with a zero byte, which is kept because the QByteArray is given its
// length of 4.
std::vector<Case> everyType() {
    return {
        {"c_small", Value::fromInt(-32768)},
        {"c_int", Value::fromInt(2147483647)},
        {"c_big", Value::fromInt(-9223372036854775807LL)},
        {"c_num", Value::fromScaled(-1234567, 2)},
        {"c_money", Value::fromScaled(123456789012345678LL, 4)},
        {"c_dec", Value::fromScaled(5, 2)},
        {"c_double", Value::fromDouble(0.1 + 0.2)},
        {"c_float", Value::fromDouble(1.5)},
        {"c_char", Value::fromBytes("ab")}, // blanks that pad CHAR are not data
        {"c_varchar", Value::fromBytes("Citt\xE0 \x80 5 \xE8 l'\xF2")},
        {"c_date", Value::fromDate(QDate(1858, 11, 16))},
        {"c_time", Value::fromTime(db::TimeTicks{863999999})},              // 23:59:59.9999
        {"c_stamp", Value::fromTimestamp({QDate(2024, 2, 29), 468620005})}, // 13:01:02.0005
        {"c_bool", Value::fromBool(true)},
        {"c_memo", Value::fromBytes(QByteArray("riga uno\r\nriga \x80 due"))},
        {"c_bin", Value::fromBlob(QByteArray("\x00\x01\xFF\x80", 4))},
    };
}

} // namespace

TEST(ValueRoundTrip, EveryTypeComesBackAsStored) {
    qvtest::TempFirebird fdb;
    fdb.connection().execute(allTypes);

    db::Query target(fdb.connection(), "select * from every_type");
    target.append();
    target.fieldByName("ID").setInt(1);
    for (const Case& c : everyType())
        target.fieldByName(c.column).setValue(c.value);
    target.post();
    target.append();
    target.fieldByName("ID").setInt(2); // every other column left null
    target.post();
    target.close();

    db::Query read(fdb.connection(), "select * from every_type order by id");
    read.open();
    ASSERT_FALSE(read.eof());
    // The check compares the Value itself, and the field's text is printed only when the check
    // fails.
    for (const Case& c : everyType()) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(read.fieldByName(c.column).asValue(), c.value)
            << read.fieldByName(c.column).asText().toStdString();
    }
    read.next();
    ASSERT_FALSE(read.eof());
    // A null field reads as zero, as a default Currency and as an empty string, whatever its
    // column type.
    for (const Case& c : everyType()) {
        SCOPED_TRACE(c.column);
        const db::Field& f = read.fieldByName(c.column);
        EXPECT_TRUE(f.isNull());
        EXPECT_EQ(f.asInt(), 0);
        EXPECT_EQ(f.asCurrency(), Currency());
        EXPECT_EQ(f.asText(), QString());
    }
    read.next();
    EXPECT_TRUE(read.eof());
}

// Every byte from 0x80 to 0xFF, with five of them swapped for x, is written through a varchar and
// must come back unchanged, both under the default character set and under WIN1252.
TEST(ValueRoundTrip, WindowsTextPassesByteForByteThroughBothCharacterSets) {
    QByteArray everyHighByte;
    for (int b = 0x80; b <= 0xFF; ++b)
        everyHighByte += static_cast<char>(b);
    everyHighByte.replace('\x81', "x")
        .replace('\x8D', "x")
        .replace('\x8F', "x")
        .replace('\x90', "x")
        .replace('\x9D', "x");
    for (const QString& charSet : {QString(), QStringLiteral("WIN1252")}) {
        SCOPED_TRACE(charSet.toStdString());
        qvtest::TempFirebird fdb(charSet);
        fdb.connection().execute("create table t (v varchar(200), m blob sub_type 1)");
        db::Query q(fdb.connection(), "select * from t");
        q.append();
        q.fieldByName("v").setValue(Value::fromBytes(everyHighByte));
        // setText stores the text in single-byte form, so asBytes gives that form while asText
        // gives back the original string.
        q.fieldByName("m").setText(QStringLiteral("Perché costa 5 €"));
        q.post();
        q.close();
        q.open();
        EXPECT_EQ(q.fieldByName("V").asBytes(), everyHighByte);
        EXPECT_EQ(q.fieldByName("M").asBytes(), QByteArray("Perch\xE9 costa 5 \x80"));
        EXPECT_EQ(q.fieldByName("M").asText(), QStringLiteral("Perché costa 5 €"));
    }
}

TEST(ValueRoundTrip, BlobOfSeveralMegabytes) {
    qvtest::TempFirebird fdb;
    fdb.connection().execute("create table img (id integer, data blob sub_type 0)");
    // The 17 extra bytes make the size odd, so any chunking in powers of two ends on a partial
    // chunk. Each byte depends on both i and i/7, so a piece landing at the wrong offset shows: i
    // = 1 gives 131, and i = 7 gives 918 & 0xFF = 150.
    QByteArray big(6 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    db::Query q(fdb.connection(), "select * from img");
    q.append();
    q.fieldByName("id").setInt(1);
    q.fieldByName("data").setValue(Value::fromBlob(big));
    q.post();
    q.close();
    q.open();
    const QByteArray back = q.fieldByName("data").asBytes();
    EXPECT_EQ(back.size(), big.size());
    // Comparing the whole arrays inside EXPECT_TRUE keeps a mismatch from printing six megabytes,
    // which EXPECT_EQ would do.
    EXPECT_TRUE(back == big);
}
