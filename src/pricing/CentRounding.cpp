// SPDX-License-Identifier: Apache-2.0

#include "pricing/CentRounding.h"

#include <cmath>

long double ArrotondaCentesimi(long double value) {
    return std::floor(value * 100 + 0.5L) / 100;
}

namespace pricing {

Currency toCurrency(Extended tenThousandths) {
    // Like every operation here, this relies on the default rounding mode
    // (to nearest, ties to even).
    return Currency::fromRaw(std::llrint(tenThousandths));
}

Currency roundToCents(Currency amount) {
    return toCurrency(ArrotondaCentesimi(counts(amount) / 10000) * 10000);
}

} // namespace pricing
