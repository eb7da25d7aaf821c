// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/ExpectedNumber.h"

#include "db/ColumnType.h"
#include "db/DbError.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace migration {

namespace {

// A decimal as sign, significant digits and the power of ten of the last.
struct Digits {
    bool negative = false;
    std::string digits; // no leading or trailing zero; empty for zero
    // The power of ten of the last digit: digits "12" with exponent -3 is 0.012.
    int exponent = 0;
    bool operator==(const Digits&) const = default;
};

// Strips leading zeros and moves trailing zeros into the exponent, so equal values are equal as
// Digits. Example: "01200" with exponent 0 becomes "12" with exponent 2. All zeros become the
// default zero.
Digits normalized(Digits d) {
    const std::size_t first = d.digits.find_first_not_of('0');
    d.digits.erase(0, first == std::string::npos ? d.digits.size() : first);
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.exponent;
    }
    if (d.digits.empty())
        d = Digits{};
    return d;
}

Digits ofInteger(std::int64_t n, int scale) {
    Digits d;
    d.negative = n < 0;
    // Negated in unsigned arithmetic so that the magnitude of INT64_MIN still fits.
    d.digits = std::to_string(d.negative ? 0 - static_cast<std::uint64_t>(n)
                                         : static_cast<std::uint64_t>(n));
    // Example: 12345 at scale 2 gives digits "12345" with exponent -2, that is 123.45.
    d.exponent = -scale;
    return normalized(d);
}

// printf's "-1.2345e+07", its digits as printed.
Digits printed(const std::string& text) {
    // Example: "-1.2345e+07" gives negative, digits "12345" and four digits after the point, so
    // exponent 7 - 4 = 3.
    Digits d;
    std::size_t i = 0;
    if (text[i] == '-' || text[i] == '+')
        d.negative = text[i++] == '-';
    int afterPoint = 0;
    bool point = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            point = true;
            continue;
        }
        d.digits += text[i];
        afterPoint += point ? 1 : 0;
    }
    d.exponent = (i < text.size() ? std::atoi(text.c_str() + i + 1) : 0) - afterPoint;
    return d;
}

std::string text(const Digits& d) {
    if (d.digits.empty())
        return "0";
    return (d.negative ? "-" : "") + d.digits + 'e' + std::to_string(d.exponent);
}

template <class T> T readBack(const std::string& s) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(s.c_str(), nullptr);
    else
        return std::strtod(s.c_str(), nullptr);
}

// The fewest digits that read back as the value: printf's nearest with one
// digit more each time, and the one next above it, for the narrower side a
// power of two has below it.
template <class T> Digits shortestDigits(T value) {
    // 9 and 17 significant digits always suffice to round-trip a float and a double; the loop
    // tries fewer first.
    const int most = std::is_same_v<T, float> ? 9 : 17;
    char buffer[64];
    for (int precision = 1; precision < most; ++precision) {
        // %.*e with precision - 1 decimals prints precision significant digits, rounded to
        // nearest.
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        if (readBack<T>(buffer) == value)
            return normalized(printed(buffer));
        Digits next = printed(buffer);
        // The last printed digit raised by one, which is the next decimal of this length above. A
        // carry only lengthens the digits ("99" becomes "100"), and normalized then drops the
        // zero.
        next.digits = std::to_string(std::stoull(next.digits) + 1);
        next = normalized(next);
        if (readBack<T>(text(next)) == value)
            return next;
    }
    std::snprintf(buffer, sizeof buffer, "%.*e", most - 1, static_cast<double>(value));
    return normalized(printed(buffer));
}

// The source as a decimal; nullopt for what is no number here.
std::optional<Digits> decimalOf(const db::Value& v) {
    switch (v.kind()) {
    case db::Value::Kind::Int:
    case db::Value::Kind::Bool:
        return ofInteger(v.asInt(), 0);
    case db::Value::Kind::Scaled:
        return ofInteger(v.scaledValue(), v.scale());
    case db::Value::Kind::Double:
        // Infinity and NaN have no decimal form, so such a source gets no expected number here.
        if (!std::isfinite(v.asDouble()))
            return std::nullopt;
        // A single-precision source is read by a float's shortest digits, so 0.1f reads as 0.1 and
        // not as its longer double expansion.
        return v.singlePrecision() ? shortestDigits(static_cast<float>(v.asDouble()))
                                   : shortestDigits(v.asDouble());
    default:
        return std::nullopt;
    }
}

[[noreturn]] void beyondRange() {
    throw db::DbError(
        QCoreApplication::translate("ExpectedNumber", "beyond the range of the column's type"));
}

// n, already times 10^scale, as a value of the integer type, or beyond it.
db::Value integerOfType(__int128 n, int scale, db::ColumnType type) {
    // The lower bound is -highest - 1, the two's complement minimum; SMALLINT, for example, takes
    // -32768 to 32767.
    const __int128 highest = type == db::ColumnType::SmallInt  ? INT16_MAX
                             : type == db::ColumnType::Integer ? INT32_MAX
                                                               : INT64_MAX;
    if (n > highest || n < -highest - 1)
        beyondRange();
    return scale > 0 ? db::Value::fromScaled(static_cast<std::int64_t>(n), scale)
                     : db::Value::fromInt(static_cast<std::int64_t>(n));
}

// d * 10^scale, halves away from zero, in the range of the integer type.
db::Value scaledValue(const Digits& d, int scale, db::ColumnType type) {
    // shift places the last digit relative to the column's units. Example: "125" with exponent -2
    // (1.25) at scale 1 gives shift -1, so "12" is kept and the dropped "5" rounds it to 13,
    // stored as 1.3 at scale 1.
    const int shift = d.exponent + scale;
    const int length = static_cast<int>(d.digits.size());
    // More than 20 digits exceeds any 64-bit integer, and stopping here keeps n well inside
    // __int128 while it is built.
    if (length + shift > 20)
        beyondRange();
    // n stays 0 when every digit lies more than one place below the unit: 0.005 at scale 1 has
    // shift -2 and rounds to 0.
    __int128 n = 0;
    if (shift >= 0) {
        for (const char c : d.digits)
            n = n * 10 + (c - '0');
        for (int i = 0; i < shift; ++i)
            n *= 10;
    } else if (length + shift >= 0) {
        // Whole digits, then the first dropped one decides.
        for (int i = 0; i < length + shift; ++i)
            n = n * 10 + (d.digits[static_cast<std::size_t>(i)] - '0');
        // Only the first dropped digit counts: 1.249 at scale 1 keeps 12. Rounding acts on the
        // magnitude and the sign is applied after, so halves go away from zero.
        if (d.digits[static_cast<std::size_t>(length + shift)] >= '5')
            ++n;
    }
    if (d.negative)
        n = -n;
    return integerOfType(n, scale, type);
}

// Plain digits where they stay short, else scientific.
QString shown(const Digits& digits) {
    if (digits.digits.empty())
        return QStringLiteral("0");
    const int whole = static_cast<int>(digits.digits.size()) + digits.exponent;
    QString s = QString::fromStdString(digits.digits);
    // Example: "15" with exponent -8 has whole -6 and stays plain as 0.00000015, while "15" with
    // exponent 21 has whole 23 and prints as 1.5e+22.
    if (whole > 21 || whole < -6) {
        if (s.size() > 1)
            s.insert(1, QLatin1Char('.'));
        s += QStringLiteral("e%1%2")
                 .arg(QLatin1Char(whole - 1 < 0 ? '-' : '+'))
                 .arg(std::abs(whole - 1), 2, 10, QLatin1Char('0'));
    } else if (digits.exponent >= 0) {
        s += QString(digits.exponent, QLatin1Char('0'));
    } else if (whole > 0) {
        s.insert(whole, QLatin1Char('.'));
    } else {
        s = QStringLiteral("0.") + QString(-whole, QLatin1Char('0')) + s;
    }
    return digits.negative ? QLatin1Char('-') + s : s;
}

// An exact number into an integer type of as many decimals or more: the
// same value as through its digits, without them.
std::optional<db::Value> widenedExactly(const db::Value& source, int scale, db::ColumnType type) {
    const db::Value::Kind kind = source.kind();
    const bool scaled = kind == db::Value::Kind::Scaled;
    if (!scaled && kind != db::Value::Kind::Int && kind != db::Value::Kind::Bool)
        return std::nullopt;
    // A source with more decimals than the column has would need rounding, so it takes the digit
    // path instead. Example: 3 into a column of scale 2 becomes 300.
    const int from = scaled ? source.scale() : 0;
    if (from > scale)
        return std::nullopt;
    __int128 n = scaled ? source.scaledValue() : source.asInt();
    for (int i = from; i < scale; ++i)
        n *= 10;
    return integerOfType(n, scale, type);
}

template <class T> T binaryValue(const Digits& d) {
    // The nearest binary value must give back the very same shortest digits, or the column cannot
    // hold the source exactly. Example: 16777217 into FLOAT reads back as 16777216, and the error
    // names that value.
    const T nearest = readBack<T>(text(d));
    // A value too large for the type reads back as infinity.
    if (!std::isfinite(nearest))
        beyondRange();
    const Digits back = shortestDigits(nearest);
    if (!(back == d))
        throw db::DbError(
            QCoreApplication::translate("ExpectedNumber", "the column's type holds it only as %1")
                .arg(shown(back)));
    return nearest;
}

} // namespace

std::optional<db::Value> expectedNumber(const db::Value& source, const db::ColumnInfo& target) {
    const db::ColumnType type = target.type;
    if (type != db::ColumnType::SmallInt && type != db::ColumnType::Integer &&
        type != db::ColumnType::BigInt && type != db::ColumnType::Float &&
        type != db::ColumnType::Double && type != db::ColumnType::DFloat)
        return std::nullopt;
    // A null source stays null in every number column.
    if (source.isNull())
        return source;
    // A double going into a double column needs no conversion and is expected unchanged.
    if ((type == db::ColumnType::Double || type == db::ColumnType::DFloat) &&
        source.kind() == db::Value::Kind::Double && !source.singlePrecision())
        return source;
    const bool integer = type == db::ColumnType::SmallInt || type == db::ColumnType::Integer ||
                         type == db::ColumnType::BigInt;
    // target.scale is negative for a column with decimals, so its magnitude is the number of
    // decimals; the exact integer path is tried before the digits.
    if (integer)
        if (std::optional<db::Value> widened =
                widenedExactly(source, target.scale < 0 ? -target.scale : 0, type))
            return widened;
    const std::optional<Digits> d = decimalOf(source);
    if (!d)
        return std::nullopt;
    if (type == db::ColumnType::Float)
        return db::Value::fromFloat(binaryValue<float>(*d));
    if (type == db::ColumnType::Double || type == db::ColumnType::DFloat)
        return db::Value::fromDouble(binaryValue<double>(*d));
    // Integer types, with or without decimals, take the rounded digits.
    return scaledValue(*d, target.scale < 0 ? -target.scale : 0, type);
}

QString doubleText(const db::Value& v) {
    const double d = v.asDouble();
    // NaN and infinities have no digits, so they go through QString::number.
    if (!std::isfinite(d))
        return QString::number(d);
    return shown(v.singlePrecision() ? shortestDigits(static_cast<float>(d)) : shortestDigits(d));
}

} // namespace migration
