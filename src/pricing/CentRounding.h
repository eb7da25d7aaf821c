#pragma once

#include "common/Currency.h"

#include <limits>

// Prices are worked out in x87 extended precision so that every cent comes out
// as the practices' existing charts show it; a narrower long double would move
// halfway cents (0.265 would round up).
static_assert(std::numeric_limits<long double>::digits == 64,
              "price arithmetic needs an 80-bit extended long double (64-bit mantissa)");

using Extended = long double;

// Nearest cent of an amount in units: times 100, plus 0.5, floor, over 100.
Extended ArrotondaCentesimi(Extended value);

namespace pricing {

// A currency count entering extended arithmetic (exact for every 64-bit count).
inline Extended counts(Currency c) {
    return static_cast<Extended>(c.raw());
}

// Stores an extended count of ten-thousandths: nearest count, ties to even.
Currency toCurrency(Extended tenThousandths);

// ArrotondaCentesimi applied to a currency amount and stored back.
Currency roundToCents(Currency amount);

} // namespace pricing
