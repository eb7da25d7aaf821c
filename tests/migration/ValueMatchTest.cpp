// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/ValueMatch.h"
#include "db/ColumnType.h"

#include <gtest/gtest.h>

using db::Value;

namespace {

// Gives every case the same fixed character set number, so only the column type changes between
// cases.
db::ColumnInfo column(db::ColumnType type) {
    db::ColumnInfo info;
    info.type = type;
    info.charSet = 53;
    return info;
}

} // namespace

// sameValue compares scaled amounts by value and not by scale. For example, 1250 at scale 2 and
// 125000 at scale 4 are both 12.50, but 125001 at scale 4 is one ten-thousandth off. Null matches
// only null, and empty bytes are not null. Whether a trailing blank counts depends on the column
// type: it is ignored for Char and kept for VarChar. Dates, timestamps and bytes must match
// exactly.
TEST(ValueMatch, ExactWhateverTheScaleButNotOneTenThousandthOff) {
    struct Case {
        const char* what;
        Value expected, actual;
        db::ColumnType type;
        bool same;
    };
    const Case cases[] = {
        {"12.50 into four decimals", Value::fromScaled(1250, 2), Value::fromScaled(125000, 4),
         db::ColumnType::BigInt, true},
        {"fourth decimal changed", Value::fromScaled(125000, 4), Value::fromScaled(125001, 4),
         db::ColumnType::BigInt, false},
        {"whole number against scaled", Value::fromInt(7), Value::fromScaled(70000, 4),
         db::ColumnType::BigInt, true},
        {"negative amounts", Value::fromScaled(-1, 2), Value::fromScaled(-100, 4),
         db::ColumnType::BigInt, true},
        {"null against zero", Value::null(), Value::fromInt(0), db::ColumnType::Integer, false},
        {"null against null", Value::null(), Value::null(), db::ColumnType::Integer, true},
        {"empty text is not null", Value::fromBytes(""), Value::null(), db::ColumnType::VarChar,
         false},
        {"accented byte changed", Value::fromBytes("Cant\xf9"), Value::fromBytes("Cant\xf8"),
         db::ColumnType::VarChar, false},
        {"CHAR padding is no data", Value::fromBytes("A"), Value::fromBytes("A "),
         db::ColumnType::Char, true},
        {"VARCHAR blanks are data", Value::fromBytes("A"), Value::fromBytes("A "),
         db::ColumnType::VarChar, false},
        {"date moved by a day", Value::fromDate(QDate(2024, 2, 29)),
         Value::fromDate(QDate(2024, 3, 1)), db::ColumnType::Date, false},
        {"same timestamp", Value::fromDateTime(QDateTime(QDate(2024, 1, 2), QTime(9, 30))),
         Value::fromDateTime(QDateTime(QDate(2024, 1, 2), QTime(9, 30))), db::ColumnType::Timestamp,
         true},
    };
    // Each case's label is printed with a failure, so one wrong case does not hide the others.
    for (const Case& c : cases)
        EXPECT_EQ(migration::sameValue(c.expected, c.actual, column(c.type)), c.same) << c.what;
}

TEST(ValueMatch, KeysOrderAsTheDatabaseSortsThem) {
    // compareKeyValues returns a three-way sign. Null sorts before any number, even a negative
    // one.
    EXPECT_LT(migration::compareKeyValues(Value::null(), Value::fromInt(-5)), 0);
    EXPECT_LT(migration::compareKeyValues(Value::fromInt(-5), Value::fromInt(3)), 0);
    // An integer and a scaled value of the same amount are equal keys: 3 and 300 at scale 2.
    EXPECT_EQ(migration::compareKeyValues(Value::fromInt(3), Value::fromScaled(300, 2)), 0);
    EXPECT_GT(migration::compareKeyValues(Value::fromInt(10), Value::fromInt(9)), 0);
    // Byte strings compare from their first byte, not by length, so "AB" comes before "B".
    EXPECT_LT(migration::compareKeyValues(Value::fromBytes("AB"), Value::fromBytes("B")), 0);
}
