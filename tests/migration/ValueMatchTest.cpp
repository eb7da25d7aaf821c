#include "migration/verify/ValueMatch.h"
#include "db/FbApi.h"

#include <gtest/gtest.h>

using db::Value;

namespace {

db::ColumnInfo column(int sqlType) {
    db::ColumnInfo info;
    info.sqlType = sqlType;
    info.charSet = 53;
    return info;
}

} // namespace

TEST(ValueMatch, ExactWhateverTheScaleButNotOneTenThousandthOff) {
    struct Case {
        const char* what;
        Value expected, actual;
        int sqlType;
        bool same;
    };
    const Case cases[] = {
        {"12.50 into four decimals", Value::fromScaled(1250, 2), Value::fromScaled(125000, 4),
         SQL_INT64, true},
        {"fourth decimal changed", Value::fromScaled(125000, 4), Value::fromScaled(125001, 4),
         SQL_INT64, false},
        {"whole number against scaled", Value::fromInt(7), Value::fromScaled(70000, 4), SQL_INT64,
         true},
        {"negative amounts", Value::fromScaled(-1, 2), Value::fromScaled(-100, 4), SQL_INT64, true},
        {"null against zero", Value::null(), Value::fromInt(0), SQL_LONG, false},
        {"null against null", Value::null(), Value::null(), SQL_LONG, true},
        {"empty text is not null", Value::fromBytes(""), Value::null(), SQL_VARYING, false},
        {"accented byte changed", Value::fromBytes("Cant\xf9"), Value::fromBytes("Cant\xf8"),
         SQL_VARYING, false},
        {"CHAR padding is no data", Value::fromBytes("A"), Value::fromBytes("A "), SQL_TEXT, true},
        {"VARCHAR blanks are data", Value::fromBytes("A"), Value::fromBytes("A "), SQL_VARYING,
         false},
        {"date moved by a day", Value::fromDate(QDate(2024, 2, 29)),
         Value::fromDate(QDate(2024, 3, 1)), SQL_TYPE_DATE, false},
        {"same timestamp", Value::fromDateTime(QDateTime(QDate(2024, 1, 2), QTime(9, 30))),
         Value::fromDateTime(QDateTime(QDate(2024, 1, 2), QTime(9, 30))), SQL_TIMESTAMP, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(migration::sameValue(c.expected, c.actual, column(c.sqlType)), c.same) << c.what;
}

TEST(ValueMatch, KeysOrderAsTheDatabaseSortsThem) {
    EXPECT_LT(migration::compareKeyValues(Value::null(), Value::fromInt(-5)), 0);
    EXPECT_LT(migration::compareKeyValues(Value::fromInt(-5), Value::fromInt(3)), 0);
    EXPECT_EQ(migration::compareKeyValues(Value::fromInt(3), Value::fromScaled(300, 2)), 0);
    EXPECT_GT(migration::compareKeyValues(Value::fromInt(10), Value::fromInt(9)), 0);
    EXPECT_LT(migration::compareKeyValues(Value::fromBytes("AB"), Value::fromBytes("B")), 0);
}
