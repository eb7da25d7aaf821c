// SPDX-License-Identifier: Apache-2.0

#include "common/Decimal.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// An exponent beyond any type's range, so that a silly one cannot overflow.
constexpr long exponentCap = 100000;

// With no precision given, to_chars prints the shortest form that reads back: 0.1 becomes "1e-01",
// that is digits "1" and exponent -1. A NaN or infinity prints as letters, parse rejects it, and
// the result is zero.
template <class T> Decimal shortestOf(T value) {
    // Scientific: the fixed form of a large value may print more digits than
    // it takes to read back.
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    return Decimal::parse(std::string_view(buffer, static_cast<std::size_t>(end - buffer)))
        .value_or(Decimal());
}

} // namespace

Decimal Decimal::fromScaled(std::int64_t value, int scale) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The value is rebuilt as text and parsed again: -12345 at scale 2 becomes "-12345e-2", that
    // is -123.45. The magnitude is unsigned so that the most negative value still works.
    std::string text = std::to_string(magnitude) + 'e' + std::to_string(-scale);
    if (negative)
        text.insert(text.begin(), '-');
    return *parse(text);
}

Decimal Decimal::shortest(double value) {
    return shortestOf(value);
}

Decimal Decimal::shortest(float value) {
    return shortestOf(value);
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    // Only spaces are trimmed; any other surrounding character makes the text invalid.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::size_t i = 0;
    Decimal d;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        d.negative_ = text[i++] == '-';
    bool anyDigit = false;
    bool point = false;
    long fractionDigits = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            // Leading zeros never enter digits_ but still count as fraction digits. "0.050" gives
            // digits "50" with three fraction digits, which the trailing-zero strip below turns
            // into "5" with exponent -2.
            if (!d.digits_.empty() || c != '0')
                d.digits_ += c;
            if (point)
                ++fractionDigits;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
        } else {
            // The first character that is neither a digit nor the first separator must start the
            // exponent, or the final check rejects the text.
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            negativeExponent = text[i++] == '-';
        // "1e" and "1e-" fail here, and "1ex" fails at the final check.
        if (i == text.size())
            return std::nullopt;
        // Capping each step keeps an absurdly long exponent from overflowing long.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), exponentCap);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != text.size())
        return std::nullopt;
    // "12.5e3" has one fraction digit and exponent 3, giving digits "125" with exponent 2.
    d.exponent_ = exponent - fractionDigits;
    while (!d.digits_.empty() && d.digits_.back() == '0') {
        d.digits_.pop_back();
        ++d.exponent_;
    }
    // Any zero, "-0.00" included, becomes positive with exponent 0, so it compares equal to
    // Decimal().
    if (d.digits_.empty()) {
        d.negative_ = false;
        d.exponent_ = 0;
    }
    return d;
}

// 2.675 (digits "2675", exponent -3) at scale 4 gives shift 1 and whole 5, so n is 26750 with
// nothing dropped. 1.23456 at scale 4 gives whole 5, so n is 12345, and the dropped digit 6 rounds
// it to 12346.
std::optional<std::int64_t> Decimal::scaled(int scale) const {
    if (digits_.empty())
        return 0;
    const long shift = exponent_ + scale;
    const long length = static_cast<long>(digits_.size());
    // The digits before the point once scaled, and whether the first one
    // dropped rounds them up (the digits end in no zero, so a 5 there is a
    // half or more).
    const long whole = length + shift;
    // The leading digit is never zero, so 20 or more whole digits means at least 10^19, beyond any
    // int64.
    if (whole > 19)
        return std::nullopt;
    unsigned __int128 n = 0;
    for (long k = 0; k < whole; ++k)
        n = n * 10 +
            static_cast<unsigned>(k < length ? digits_[static_cast<std::size_t>(k)] - '0' : 0);
    // When whole is negative the value is below a tenth of a unit, so it stays 0. When whole is 0,
    // the first digit alone decides: 0.7 at scale 0 gives 1.
    if (whole >= 0 && whole < length && digits_[static_cast<std::size_t>(whole)] >= '5')
        ++n;
    // One more is allowed for negatives, so -9223372036854775808 fits.
    const unsigned __int128 limit =
        static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) +
        (negative_ ? 1 : 0);
    if (n > limit)
        return std::nullopt;
    if (negative_)
        return static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(n));
    return static_cast<std::int64_t>(n);
}

// Produces the form from_chars reads, such as "-125e2".
std::string Decimal::scientific() const {
    if (digits_.empty())
        return "0";
    std::string s = negative_ ? "-" : "";
    s += digits_;
    s += 'e';
    s += std::to_string(exponent_);
    return s;
}

namespace {

// The value nearest the decimal's text, correctly rounded; infinity beyond
// the type's largest, zero below its smallest.
template <class T> T nearestOf(const std::string& text, bool negative, long magnitude) {
    T value = 0;
    // from_chars reads the scientific text correctly rounded. On overflow or underflow it leaves
    // value untouched, so the fallback below sets it.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The digit count plus exponent is the number of digits before the point: a positive count
    // means too large (infinity of the sign), otherwise too small (zero).
    if (result.ec == std::errc::result_out_of_range)
        value = magnitude > 0 ? (negative ? -std::numeric_limits<T>::infinity()
                                          : std::numeric_limits<T>::infinity())
                              : T(0);
    return value;
}

} // namespace

Decimal::Nearest Decimal::nearestDouble() const {
    Nearest n;
    n.value =
        nearestOf<double>(scientific(), negative_, exponent_ + static_cast<long>(digits_.size()));
    // Exact when the double's own shortest form is this decimal: 0.1 is exact, while
    // 0.10000000000000001 rounds to the same double and is not.
    n.exact = std::isfinite(n.value) && shortest(n.value) == *this;
    return n;
}

Decimal::NearestFloat Decimal::nearestFloat() const {
    NearestFloat n;
    n.value =
        nearestOf<float>(scientific(), negative_, exponent_ + static_cast<long>(digits_.size()));
    n.exact = std::isfinite(n.value) && shortest(n.value) == *this;
    return n;
}

std::string Decimal::text() const {
    if (digits_.empty())
        return "0";
    const long length = static_cast<long>(digits_.size());
    const long whole = length + exponent_; // digits before the point
    std::string s = negative_ ? "-" : "";
    // 1.5e300 (digits "15", exponent 299) has whole 301 and prints "1.5e+300". 5e-8 has whole -7
    // and prints "5e-08", with the exponent padded to two digits.
    if (whole > 21 || whole < -6) {
        s += digits_.substr(0, 1);
        if (length > 1)
            s += '.' + digits_.substr(1);
        const long power = whole - 1;
        s += power < 0 ? "e-" : "e+";
        const long shown = power < 0 ? -power : power;
        if (shown < 10)
            s += '0';
        s += std::to_string(shown);
        return s;
    }
    // 1e15 is digits "1" followed by fifteen zeros.
    if (exponent_ >= 0)
        return s + digits_ + std::string(static_cast<std::size_t>(exponent_), '0');
    // 123.45 (digits "12345", exponent -2) splits after whole 3 digits.
    if (whole > 0)
        return s + digits_.substr(0, static_cast<std::size_t>(whole)) + '.' +
               digits_.substr(static_cast<std::size_t>(whole));
    // 0.00005 has whole -4, so four zeros go between "0." and "5".
    return s + "0." + std::string(static_cast<std::size_t>(-whole), '0') + digits_;
}
