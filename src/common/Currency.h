// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A signed fixed-point amount with four decimals, kept as a count of
// ten-thousandths so that prices never pass through binary floating point.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths) {
        Currency c;
        c.raw_ = tenThousandths;
        return c;
    }
    static constexpr Currency fromUnits(std::int64_t units) { return fromRaw(units * Scale); }
    // The double's shortest decimal form rounded to four places, halves
    // away from zero; beyond the range (or not finite), the largest amount
    // of its sign.
    static Currency fromDouble(double value);
    // Scales an exact decimal (value * 10^-scale) to four places, rounding
    // halves away from zero when digits are dropped.
    static Currency fromScaled(std::int64_t value, int scale);
    // Parses "-1234.5678" (dot or comma as the decimal mark); nullopt when the
    // text is not such a number or has more than four decimals.
    static std::optional<Currency> parse(std::string_view text);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / Scale; }
    // Plain decimal text with four places and a dot: "-12.3400".
    std::string toString() const;

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr Currency operator+(Currency a, Currency b) { return fromRaw(a.raw_ + b.raw_); }
    friend constexpr Currency operator-(Currency a, Currency b) { return fromRaw(a.raw_ - b.raw_); }
    constexpr Currency operator-() const { return fromRaw(-raw_); }

private:
    std::int64_t raw_ = 0;
};
