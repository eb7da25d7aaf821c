// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "common/Currency.h"

#include <limits>

// Prices are worked out in x87 extended precision, rounded after every
// operation; halfway cents depend on it (0.265 goes down here, up in double).
static_assert(std::numeric_limits<long double>::digits == 64,
              "price arithmetic needs an 80-bit extended long double (64-bit mantissa)");

// Nearest cent of an amount in units: times 100, plus 0.5, floor, over 100.
long double ArrotondaCentesimi(long double value);

namespace pricing {

using Extended = long double;

// A currency count entering extended arithmetic (exact for every 64-bit count).
inline Extended counts(Currency c) {
    return static_cast<Extended>(c.raw());
}

// Stores an extended count of ten-thousandths: nearest count, ties to even.
Currency toCurrency(Extended tenThousandths);

// ArrotondaCentesimi applied to a currency amount and stored back.
Currency roundToCents(Currency amount);

} // namespace pricing
