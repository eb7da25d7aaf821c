// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A decimal number held exactly, however many digits it has. A double or a
// float becomes one by its shortest round-trip form: the fewest digits that
// read back as the same binary value, so 0.1 is 0.1 and not
// 0.1000000000000000055511151231257827.
class Decimal {
public:
    Decimal() = default; // zero
    // value * 10^-scale, as NUMERIC/DECIMAL hold it.
    static Decimal fromScaled(std::int64_t value, int scale);
    // Finite values only.
    static Decimal shortest(double value);
    static Decimal shortest(float value);
    // "-12,50", "3.25", "+7", "1e+15" (a dot or a comma as the decimal mark);
    // nullopt when the text is not such a number.
    static std::optional<Decimal> parse(std::string_view text);

    bool isNegative() const { return negative_; }
    // value * 10^scale rounded to a whole number, halves away from zero;
    // nullopt when that does not fit 64 bits.
    std::optional<std::int64_t> scaled(int scale) const;
    // The double nearest this value, +-infinity beyond the largest, and
    // whether it reads back (shortest form) as this very value.
    struct Nearest {
        double value = 0;
        bool exact = false;
    };
    Nearest nearestDouble() const;
    struct NearestFloat {
        float value = 0;
        bool exact = false;
    };
    NearestFloat nearestFloat() const;
    // Plain digits ("1000000000000000", "-0.00005") from 1e-7 up to 1e21,
    // scientific ("1.5e+300") beyond.
    std::string text() const;

    friend bool operator==(const Decimal&, const Decimal&) = default;

private:
    std::string scientific() const;

    bool negative_ = false;
    // Without leading or trailing zeros; empty for zero.
    std::string digits_;
    // The value is digits_ * 10^exponent_.
    long exponent_ = 0;
};
