// SPDX-License-Identifier: Apache-2.0

#include "db/Value.h"
#include "db/DbError.h"

#include <gtest/gtest.h>
#include <optional>

using db::Value;

// Each row reads one value three ways. The currency column holds raw units of one ten-thousandth,
// so -42 gives -420000 and -0.05 gives -500. Rounding is half away from zero in both readings:
// -2.50 reads as integer -3, and 0.00015 gives raw 2 from 1.5 units.
TEST(Value, ReadingsAsIntegerCurrencyAndText) {
    struct Row {
        Value value;
        std::optional<std::int64_t> asInt; // none: reading fails
        std::int64_t currencyRaw;
        const char* text;
    };
    const Row rows[] = {
        {Value::null(), 0, 0, ""},
        {Value::fromInt(-42), -42, -420000, "-42"},
        {Value::fromScaled(-5, 2), 0, -500, "-0.05"},
        {Value::fromScaled(-250, 2), -3, -25000, "-2.50"},
        {Value::fromScaled(123456789, 6), 123, 1234568, "123.456789"},
        {Value::fromDouble(1.23456), 1, 12346, "1.23456"},
        {Value::fromDouble(-0.00005), 0, -1, "-0.00005"},
        // From the shortest decimal form: 2.675 in binary is 2.67499999...
        {Value::fromDouble(2.675), 3, 26750, "2.675"},
        {Value::fromDouble(0.00015), 0, 2, "0.00015"},
        {Value::fromDouble(0.1 + 0.2), 0, 3000, "0.30000000000000004"},
        {Value::fromFloat(0.1f), 0, 1000, "0.1"},
        {Value::fromBytes(" 17 "), 17, 170000, " 17 "},
        {Value::fromBytes("2,5"), std::nullopt, 25000, "2,5"},
        {Value::fromBool(true), 1, 10000, "True"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // Rows without an integer reading, such as text with a decimal comma, must throw DbError,
        // although the same text still reads as currency 2.5.
        if (r.asInt)
            EXPECT_EQ(r.value.asInt(), *r.asInt);
        else
            EXPECT_THROW(r.value.asInt(), db::DbError);
        EXPECT_EQ(r.value.asCurrency().raw(), r.currencyRaw);
        EXPECT_EQ(r.value.asText(), QString::fromUtf8(r.text));
    }
}

// A failed number reading must quote the text it could not read, and a date has no integer reading
// at all.
TEST(Value, TextThatIsNoNumberFailsWithTheText) {
    try {
        Value::fromBytes("dodici").asCurrency();
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("dodici")) << e.what();
    }
    EXPECT_THROW(Value::fromDate(QDate(2020, 1, 1)).asInt(), db::DbError);
}

TEST(Value, WindowsCodePageRoundTripsEveryByte) {
    // Every byte from 0 to 255 must decode and encode back unchanged, including the positions
    // Windows-1252 leaves unassigned. A character outside the code page encodes as a question
    // mark.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const QString text = Value::decode(all, db::TextEncoding::Windows1252);
    EXPECT_EQ(text.mid(0x80, 1), QStringLiteral("€"));
    EXPECT_EQ(text.mid(0xE0, 1), QStringLiteral("à"));
    EXPECT_EQ(Value::encode(text, db::TextEncoding::Windows1252), all);
    EXPECT_EQ(Value::encode(QStringLiteral("漢"), db::TextEncoding::Windows1252), "?");
}
