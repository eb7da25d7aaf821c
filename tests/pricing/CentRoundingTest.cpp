// SPDX-License-Identifier: Apache-2.0

#include "pricing/CentRounding.h"
#include "pricing/TPrezziStruct.h"

#include <gtest/gtest.h>

// Halfway cents go up only as far as the extended value of the amount reaches
// the half. Besides 0.275 and 0.265, the values below were checked against an
// exact rational model of 64-bit-mantissa arithmetic; most of them come out
// differently in double, or with rounding half away from zero.
TEST(CentRounding, HalfwayCentsFollowTheExtendedValue) {
    struct Case {
        std::int64_t count; // ten-thousandths
        std::int64_t cents;
    } cases[] = {
        {2750, 28},   {2650, 26},     {-2750, -27},     {-2650, -26},   {10050, 101},
        {10450, 104}, {-12345, -123}, {-100000, -1000}, {123456, 1235}, {0, 0},
        {49, 0},      {-49, 0},       {-51, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Currency::fromRaw(c.count).toString());
        const long double expected = static_cast<long double>(c.cents) / 100;
        EXPECT_EQ(ArrotondaCentesimi(static_cast<long double>(c.count) / 10000), expected);

        // The same amount as a quote without discounts goes through the
        // store and the rounding of the final price.
        TPrezziStruct ps;
        ps.Preventivo = Currency::fromRaw(c.count);
        EXPECT_EQ(ps.PrezzoFinale().raw(), c.cents * 100);
    }
}
