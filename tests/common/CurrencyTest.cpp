// SPDX-License-Identifier: Apache-2.0

#include "common/Currency.h"

#include <gtest/gtest.h>
#include <limits>

// Raw values count units of 0.0001, so 12345e-2 (123.45) is raw 1234500. Scales above four round
// half away from zero. For example, 123456789e-6 (123.456789) gives 1234568, -123455e-5 gives
// -12346, and 123451e-5 stays 12345.
TEST(Currency, ScalesExactDecimalsWithHalfAwayFromZero) {
    struct Case {
        std::int64_t value;
        int scale;
        std::int64_t raw;
    } cases[] = {
        {12345, 2, 1234500},     {-12345, 2, -1234500},
        {123456789, 6, 1234568}, {-123456789, 6, -1234568},
        {123455, 5, 12346},      {-123455, 5, -12346},
        {7, 0, 70000},           {123451, 5, 12345},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::fromScaled(c.value, c.scale).raw(), c.raw)
            << c.value << "e-" << c.scale;
}

// Parse accepts a dot or a comma as the decimal separator. It refuses more than four decimals,
// empty text, a lone sign and letters. toString always prints four decimals.
TEST(Currency, ParsesAndPrints) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> raw;
        const char* printed;
    } cases[] = {
        {"12.34", 123400, "12.3400"},
        {"-0.0001", -1, "-0.0001"},
        {"5", 50000, "5.0000"},
        {"1,5", 15000, "1.5000"},
        {"1.23456", {}, ""},
        {"abc", {}, ""},
        {"", {}, ""},
        {"-", {}, ""},
    };
    for (const Case& c : cases) {
        auto parsed = Currency::parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.raw.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->raw(), *c.raw) << c.text;
            EXPECT_EQ(parsed->toString(), c.printed) << c.text;
        }
    }
}

TEST(Currency, RoundsDoublesToFourDecimals) {
    // 0.12345 has 5 as its fifth decimal, so it rounds up to 0.1235, which is raw 1235.
    EXPECT_EQ(Currency::fromDouble(0.12345).raw(), 1235);
    EXPECT_EQ(Currency::fromDouble(-2.5).raw(), -25000);
    EXPECT_EQ(Currency::fromDouble(19.99).raw(), 199900);
    // From the shortest decimal form, not the binary value 0.000149999...
    EXPECT_EQ(Currency::fromDouble(0.00015).raw(), 2);
    EXPECT_EQ(Currency::fromDouble(-0.00015).raw(), -2);
    // A double far past the raw range is expected to give the largest int64.
    EXPECT_EQ(Currency::fromDouble(1e300).raw(), std::numeric_limits<std::int64_t>::max());
}
