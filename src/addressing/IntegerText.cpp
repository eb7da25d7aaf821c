// SPDX-License-Identifier: Apache-2.0

#include "addressing/IntegerText.h"

namespace {

// The value of one hexadecimal digit in either case, or -1 for any other character. Decimal digits
// go through here too; the caller refuses any digit at or above its base.
int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<std::int32_t> ParseInt32(QStringView text, bool allowDollarHex) {
    qsizetype i = 0;
    // Only spaces are skipped; a tab or a trailing space makes the text fail.
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }

    bool hex = false;
    if (allowDollarHex && i < text.size() && text[i] == QLatin1Char('$')) {
        hex = true;
        i += 1;
    } else if (i + 1 < text.size() && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    // Empty text, a lone sign and a bare prefix such as "0x" or "-$" all give no value.
    if (i >= text.size())
        return std::nullopt;

    const int base = hex ? 16 : 10;
    // Decimal allows one more for a minus, so "-2147483648" fits. Hex allows all 32 bits whatever
    // the sign.
    const std::int64_t limit = hex ? 0xFFFFFFFFLL : (negative ? 0x80000000LL : 0x7FFFFFFFLL);
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checking after every digit keeps magnitude at most limit * 16 + 15, far inside 64 bits.
        if (magnitude > limit)
            return std::nullopt;
    }
    // Hexadecimal digits give the bit pattern; the sign then negates it.
    const auto bits = static_cast<std::uint32_t>(magnitude);
    // Negation is done on unsigned bits to avoid signed overflow. "-2147483648" gives 0x80000000,
    // which becomes INT32_MIN; "-0x1" gives 0xFFFFFFFF, which is -1.
    const std::uint32_t value = negative ? 0U - bits : bits;
    return static_cast<std::int32_t>(value);
}
