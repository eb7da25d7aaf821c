// SPDX-License-Identifier: Apache-2.0

#include "db/ValueConversion.h"

#include "db/CharacterSet.h"

#include "db/DbError.h"
#include "db/NumberFit.h"

#include <QCoreApplication>
#include <ibase.h>

#include <cmath>
#include <limits>

namespace db {

namespace {

// Ten to the power n by repeated multiplication, 1 when n is zero or less; exact only up to n =
// 18, the largest power of ten an int64 holds.
std::int64_t pow10(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

// The sign, the whole digits and the kept fraction digits are gathered apart and joined at the end
// into one integer scaled by ten to the scale. For example, "3.256" at scale 2 keeps whole 3 and
// fraction 25, and the 6 sets roundUp, giving 326.
std::optional<std::int64_t> parseDecimal(const QString& input, int scale) {
    const QString text = input.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool digits = false, point = false;
    bool roundUp = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // QChar::isDigit also takes decimal digits of other scripts, which are read by their digit
        // value.
        if (c.isDigit()) {
            digits = true;
            const int d = c.digitValue();
            if (!point) {
                // Rejects the digit before whole * 10 + d can pass the int64 maximum.
                if (whole > (std::numeric_limits<std::int64_t>::max() - d) / 10)
                    return std::nullopt;
                whole = whole * 10 + d;
            } else if (fractionDigits < scale) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            } else if (fractionDigits == scale) {
                // Only the first digit past the scale decides rounding; later ones are still
                // checked as digits but otherwise ignored.
                roundUp = d >= 5;
                ++fractionDigits;
            }
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !point) {
            point = true;
        } else {
            // Reached by any other character, including a second separator or a sign anywhere but
            // the start.
            return std::nullopt;
        }
    }
    // A lone sign or separator, or an empty text, is no number.
    if (!digits)
        return std::nullopt;
    const int kept = qMin(fractionDigits, scale);
    // Pads a short fraction: "3.2" at scale 2 has fraction 2, which becomes 20.
    fraction *= pow10(scale - kept);
    // Keeping whole one step below the limit leaves room for the fraction, which is below ten to
    // the scale, plus the rounding increment.
    if (whole > std::numeric_limits<std::int64_t>::max() / pow10(scale) - 1)
        return std::nullopt;
    std::int64_t result = whole * pow10(scale) + fraction + (roundUp ? 1 : 0);
    // The magnitude is rounded before the sign is applied, so halves round away from zero.
    return negative ? -result : result;
}

namespace {

// A text as the same characters in the column's character set: the bytes
// as they are where both sets encode alike, else decoded from the text's
// own set and encoded into the column's, exactly. A text of no known set is
// bytes a program made, taken as they are.
Value textForColumn(const Value& v, const ColumnInfo& column) {
    const int to = static_cast<int>(column.charSet);
    const int from = v.charSet();
    if (from < 0 || sameEncoding(from, to) || to == CharSetId::Octets)
        return v.inCharSet(to);
    if (!knowsCharSet(from) || !knowsCharSet(to))
        throw DbError(QCoreApplication::translate("ValueConversion",
                                                  "no text of character set %1 can become %2 here")
                          .arg(charSetName(from), charSetName(to)));
    const QByteArray& bytes = v.textBytes();
    qsizetype undefinedAt = 0;
    const std::optional<QString> text = decodeExactly(bytes, from, &undefinedAt);
    // Names the undefined byte, or 0 when the reported position lies past the end.
    if (!text)
        throw DbError(undefinedByteText(
            static_cast<unsigned char>(undefinedAt < bytes.size() ? bytes[undefinedAt] : 0), from));
    QString missing;
    const std::optional<QByteArray> encoded = encodeExactly(*text, to, &missing);
    if (!encoded)
        throw DbError(missingCharacterText(missing, to));
    return Value::fromBytes(*encoded).withKind(v.kind()).inCharSet(to);
}

// A value of another kind as text of the column.
Value asColumnText(const Value& v, const ColumnInfo& column, TextEncoding encoding) {
    const int own = static_cast<int>(column.charSet);
    const QString text = v.asText(encoding);
    // A column of no known set gets the text in the given encoding, with no character set tag.
    if (!knowsCharSet(own))
        return Value::fromText(text, encoding);
    QString missing;
    const std::optional<QByteArray> encoded = encodeExactly(text, own, &missing);
    if (!encoded)
        throw DbError(missingCharacterText(missing, own));
    return Value::fromBytes(*encoded).inCharSet(own);
}

} // namespace

Value convertToColumn(const ColumnInfo& column, const Value& v, TextEncoding encoding) {
    // Null passes unchanged for every column type.
    if (v.isNull())
        return v;
    const ColumnType type = column.type;
    switch (type) {
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt:
    case ColumnType::Float:
    case ColumnType::Double:
    case ColumnType::DFloat: {
        NumberMisfit misfit;
        if (std::optional<Value> number = numberForColumn(column, v, encoding, &misfit))
            return std::move(*number);
        // Only a non-text value gets a message naming its kind; text that is no number, and every
        // other misfit, gets the misfit's own message.
        if (misfit.kind == NumberMisfit::Kind::NotANumber && v.kind() != Value::Kind::Text)
            throw DbError(QCoreApplication::translate("ValueConversion", "a %1 is not a number")
                              .arg(QString::fromLatin1(kindName(v.kind()))));
        throw DbError(misfit.text());
    }
    case ColumnType::Char:
    case ColumnType::VarChar:
        // A text still in its database is read now: a column holds no
        // reference to another database's blob.
        if (v.kind() == Value::Kind::Text)
            return textForColumn(
                v.storedBlob() ? Value::fromBytes(v.asBytes()).inCharSet(v.charSet()) : v, column);
        // Binary bytes are stored as they are, with no character set tag.
        if (v.kind() == Value::Kind::Blob)
            return Value::fromBytes(v.asBytes());
        return asColumnText(v, column, encoding);
    // Sub-type 1 is handled as a text blob: only text is recoded into the column's set, while
    // other text and blobs keep their bytes and only take the kind matching the sub-type; any
    // other value becomes column text for sub-type 1, else text in the given encoding.
    case ColumnType::Blob:
        if (v.kind() == Value::Kind::Text && column.subType == 1)
            return textForColumn(v, column);
        if (v.kind() == Value::Kind::Text || v.kind() == Value::Kind::Blob)
            return v.withKind(column.subType == 1 ? Value::Kind::Text : Value::Kind::Blob);
        return column.subType == 1 ? asColumnText(v, column, encoding)
                                   : Value::fromText(v.asText(encoding), encoding);
    case ColumnType::Date:
        // Dates are always rebuilt; times and timestamps already of the right kind pass as they
        // are.
        return Value::fromDate(v.asDate());
    case ColumnType::Time:
        return v.kind() == Value::Kind::Time ? v : Value::fromTime(v.asTimeTicks());
    case ColumnType::Timestamp:
        return v.kind() == Value::Kind::DateTime ? v : Value::fromTimestamp(v.asTimestamp());
    case ColumnType::Boolean:
        return Value::fromBool(v.asBool());
    default:
        return v;
    }
}

} // namespace db
