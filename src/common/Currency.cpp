// SPDX-License-Identifier: Apache-2.0

#include "common/Currency.h"

#include "common/Decimal.h"

#include <cmath>
#include <cstdlib>
#include <limits>

// Decimal::shortest yields 2.675 exactly, and scaled(4) makes that 26750. A NaN, an infinity or an
// amount whose ten-thousandths exceed 64 bits falls through to the saturated result.
Currency Currency::fromDouble(double value) {
    // From its shortest decimal form: 2.675 * 10000 in binary is 26749.99...
    if (std::isfinite(value))
        if (const std::optional<std::int64_t> raw = Decimal::shortest(value).scaled(4))
            return fromRaw(*raw);
    // NaN is not below zero, so it saturates to the largest positive amount.
    return fromRaw(value < 0 ? std::numeric_limits<std::int64_t>::min()
                             : std::numeric_limits<std::int64_t>::max());
}

Currency Currency::fromScaled(std::int64_t value, int scale) {
    // scale is the number of decimals the value carries (NUMERIC(p, scale)).
    int shift = 4 - scale;
    // Adding decimals is exact: 12345 at scale 2 (123.45) gives shift 2 and raw 1234500.
    if (shift >= 0) {
        std::int64_t r = value;
        for (int i = 0; i < shift; ++i)
            r *= 10;
        return fromRaw(r);
    }
    // Dropping decimals rounds on the remainder: 1234565 at scale 6 gives div 100, q 12345 and rem
    // 65. Since 130 >= 100, q becomes 12346. For -1234565 the remainder is -65, and q moves from
    // -12345 to -12346.
    std::int64_t div = 1;
    for (int i = 0; i < -shift; ++i)
        div *= 10;
    std::int64_t q = value / div;
    std::int64_t rem = value % div;
    if (std::llabs(rem) * 2 >= div)
        q += value < 0 ? -1 : 1;
    return fromRaw(q);
}

std::optional<Currency> Currency::parse(std::string_view text) {
    // Only plain spaces are skipped, here and after the number; tabs make the text invalid.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t units = 0;
    int digits = 0;
    // At most 14 whole digits keeps units * Scale below 10^18, inside 64 bits.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        units = units * 10 + (text[i] - '0');
        ++i;
        if (++digits > 14)
            return std::nullopt;
    }
    std::int64_t frac = 0;
    int fracDigits = 0;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            if (++fracDigits > 4)
                return std::nullopt;
            frac = frac * 10 + (text[i] - '0');
            ++i;
        }
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    // A lone sign or a bare separator is rejected, while "7." and ".5" pass.
    if (i != text.size() || (digits == 0 && fracDigits == 0))
        return std::nullopt;
    // Pads the fraction to four places: "3,25" gives frac 2500 and raw 32500.
    for (int k = fracDigits; k < 4; ++k)
        frac *= 10;
    std::int64_t raw = units * Scale + frac;
    return fromRaw(negative ? -raw : raw);
}

std::string Currency::toString() const {
    // The magnitude is taken in unsigned arithmetic, so the most negative raw value negates
    // without overflow.
    std::uint64_t mag =
        raw_ < 0 ? 0 - static_cast<std::uint64_t>(raw_) : static_cast<std::uint64_t>(raw_);
    std::string frac = std::to_string(mag % Scale);
    // Left-pads the remainder, so raw 500 prints as "0.0500".
    frac.insert(0, 4 - frac.size(), '0');
    return (raw_ < 0 ? "-" : "") + std::to_string(mag / Scale) + "." + frac;
}
