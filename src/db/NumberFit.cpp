// SPDX-License-Identifier: Apache-2.0

#include "db/NumberFit.h"

#include "common/Decimal.h"

#include <QCoreApplication>
#include <ibase.h>

#include <cmath>
#include <limits>

namespace db {

namespace {

// Inclusive bounds of an integer column, counted in units of the column's scale.
struct Range {
    std::int64_t lowest;
    std::int64_t highest;
};

// BigInt and any other type not named here get the full 64-bit range.
Range rangeOf(ColumnType type) {
    if (type == ColumnType::SmallInt)
        return {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()};
    if (type == ColumnType::Integer)
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
}

// value * 10^-from as a count of 10^-to, halves away from zero; nullopt
// beyond 64 bits.
std::optional<std::int64_t> rescaled(std::int64_t value, int from, int to) {
    // Done in 128 bits so that each step of scaling up can be checked against the 64-bit bounds
    // before it could wrap.
    __int128 r = value;
    // Scaling up multiplies by ten per step and gives up as soon as the count leaves 64 bits: 5
    // from scale 0 to 2 gives 500.
    if (to >= from) {
        for (int i = from; i < to; ++i) {
            r *= 10;
            if (r > std::numeric_limits<std::int64_t>::max() ||
                r < std::numeric_limits<std::int64_t>::min())
                return std::nullopt;
        }
        return static_cast<std::int64_t>(r);
    }
    // Scaling down divides by p = 10^(from - to); the quotient is never larger in size than value,
    // so it fits back in 64 bits.
    __int128 p = 1;
    for (int i = to; i < from; ++i)
        p *= 10;
    const __int128 q = r / p;
    const __int128 rem = r % p;
    // Division truncates toward zero, and a remainder of at least half of p moves one step away
    // from zero: -125 from scale 2 to 1 gives q = -12 and rem = -5, and 2*5 >= 10 gives -13.
    if (2 * (rem < 0 ? -rem : rem) >= p)
        return static_cast<std::int64_t>(r < 0 ? q - 1 : q + 1);
    return static_cast<std::int64_t>(q);
}

// The value as an exact decimal: a double by its shortest form (a float's
// by the float's), a text as the number it writes; nullopt for no number.
std::optional<Decimal> exactOf(const Value& v, TextEncoding encoding) {
    switch (v.kind()) {
    case Value::Kind::Int:
    case Value::Kind::Bool:
        return Decimal::fromScaled(v.asInt(), 0);
    case Value::Kind::Scaled:
        return Decimal::fromScaled(v.scaledValue(), v.scale());
    case Value::Kind::Double: {
        const double d = v.asDouble();
        // Infinities and NaN count as no number.
        if (!std::isfinite(d))
            return std::nullopt;
        // A single-precision value takes the float's shortest form, so a float's 0.1 stays 0.1 and
        // does not become the longer decimal of its double.
        return v.singlePrecision() ? Decimal::shortest(static_cast<float>(d))
                                   : Decimal::shortest(d);
    }
    case Value::Kind::Text:
        // Surrounding spaces are trimmed before the text is parsed.
        return Decimal::parse(v.asText(encoding).trimmed().toStdString());
    default:
        return std::nullopt;
    }
}

QString scaledText(std::int64_t value, int scale) {
    return Value::fromScaled(value, scale).asText();
}

// column.scale counts decimals as a negative number (NUMERIC(9,2) has -2, so scale is 2); zero and
// positive scales count as 0.
std::optional<Value> scaledForColumn(const ColumnInfo& column, const Value& v,
                                     TextEncoding encoding, NumberMisfit& misfit) {
    const int scale = qMax(0, -column.scale);
    std::optional<std::int64_t> n;
    bool negative = false;
    // Integer, boolean and scaled values are rescaled directly, without building a Decimal.
    if (v.kind() == Value::Kind::Int || v.kind() == Value::Kind::Bool ||
        v.kind() == Value::Kind::Scaled) {
        const std::int64_t raw = v.kind() == Value::Kind::Scaled ? v.scaledValue() : v.asInt();
        n = rescaled(raw, v.kind() == Value::Kind::Scaled ? v.scale() : 0, scale);
        // The sign picks which bound is reported, also when n itself is nullopt because of
        // overflow.
        negative = raw < 0;
    } else {
        const std::optional<Decimal> exact = exactOf(v, encoding);
        if (!exact)
            return std::nullopt;
        n = exact->scaled(scale);
        negative = exact->isNegative();
    }
    const Range range = rangeOf(column.type);
    // Both overflow during rescaling and leaving the type's range come out as OutOfRange: 40000
    // for a SMALLINT gives bound "32767", and -40000 gives "-32768".
    if (!n || *n > range.highest || *n < range.lowest) {
        misfit.kind = NumberMisfit::Kind::OutOfRange;
        // The bound is written at the column's scale, so a BIGINT of scale 4 reports
        // 922337203685477.5807.
        misfit.bound = scaledText(negative ? range.lowest : range.highest, scale);
        return std::nullopt;
    }
    // A column without decimals gets a plain integer value, not a scaled one of scale 0.
    return scale > 0 ? Value::fromScaled(*n, scale) : Value::fromInt(*n);
}

// nearest carries the closest binary value and whether it equals exact; largest is the type's
// greatest finite value, and its type picks float or double.
template <class Nearest, class Largest>
std::optional<Value> binaryForColumn(const Decimal& exact, Nearest nearest, Largest largest,
                                     NumberMisfit& misfit) {
    // An infinite nearest means the decimal is beyond the type, so the bound is the largest value
    // with the decimal's sign.
    if (!std::isfinite(nearest.value)) {
        misfit.kind = NumberMisfit::Kind::OutOfRange;
        misfit.bound = QString::fromStdString(
            Decimal::shortest(exact.isNegative() ? -largest : largest).text());
        return std::nullopt;
    }
    if (!nearest.exact) {
        misfit.kind = NumberMisfit::Kind::NotExact;
        misfit.nearest = QString::fromStdString(Decimal::shortest(nearest.value).text());
        return std::nullopt;
    }
    // Chosen at compile time by Largest, so a FLOAT column gets a single-precision value.
    if constexpr (std::is_same_v<Largest, float>)
        return Value::fromFloat(nearest.value);
    else
        return Value::fromDouble(nearest.value);
}

} // namespace

// NotANumber leaves the switch and shares the last return, which also serves any kind not handled.
QString NumberMisfit::text() const {
    switch (kind) {
    case Kind::NotANumber:
        break;
    case Kind::OutOfRange:
        // Whether the value was too small or too large is read from the leading minus of bound.
        return bound.startsWith(QLatin1Char('-'))
                   ? QCoreApplication::translate("NumberFit",
                                                 "less than the column holds (at least %1)")
                         .arg(bound)
                   : QCoreApplication::translate("NumberFit",
                                                 "more than the column holds (at most %1)")
                         .arg(bound);
    case Kind::NotExact:
        return QCoreApplication::translate(
                   "NumberFit", "the column's type holds no such value exactly (the nearest is %1)")
            .arg(nearest);
    }
    return QCoreApplication::translate("NumberFit", "not a number");
}

bool isNumberColumn(const ColumnInfo& column) {
    switch (column.type) {
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt:
    case ColumnType::Float:
    case ColumnType::Double:
    case ColumnType::DFloat:
        return true;
    default:
        return false;
    }
}

std::optional<Value> numberForColumn(const ColumnInfo& column, const Value& v,
                                     TextEncoding encoding, NumberMisfit* misfit) {
    // A local stands in when the caller wants no reason, and it is reset so that no reason from an
    // earlier call stays behind.
    NumberMisfit unused;
    NumberMisfit& why = misfit ? *misfit : unused;
    why = NumberMisfit{};
    switch (column.type) {
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt:
        return scaledForColumn(column, v, encoding, why);
    case ColumnType::Double:
    case ColumnType::DFloat:
        // A double is itself; any other number only when a double holds it
        // exactly (a dialect 1 NUMERIC is a DOUBLE PRECISION).
        if (v.kind() == Value::Kind::Double && !v.singlePrecision())
            return v;
        // A single-precision value or any other kind reaches the exact-decimal check below.
        [[fallthrough]];
    case ColumnType::Float: {
        const std::optional<Decimal> exact = exactOf(v, encoding);
        // No number leaves the misfit as NotANumber, which the reset above set.
        if (!exact)
            return std::nullopt;
        if (column.type == ColumnType::Float)
            return binaryForColumn(*exact, exact->nearestFloat(), std::numeric_limits<float>::max(),
                                   why);
        return binaryForColumn(*exact, exact->nearestDouble(), std::numeric_limits<double>::max(),
                               why);
    }
    default:
        // Columns that are not numbers give nullopt with the misfit left as NotANumber.
        return std::nullopt;
    }
}

} // namespace db
