// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/ValueMatch.h"

#include "db/ColumnType.h"
#include "db/DateTimeFormat.h"
#include "migration/verify/ExpectedNumber.h"
#include "migration/verify/ProofText.h"

#include <QByteArray>

namespace migration {

namespace {

bool isExactNumber(const db::Value& v) {
    return v.kind() == db::Value::Kind::Int || v.kind() == db::Value::Kind::Scaled;
}

// An Int counts as scale 0.
int scaleOf(const db::Value& v) {
    return v.kind() == db::Value::Kind::Scaled ? v.scale() : 0;
}

// Scaled to a common number of decimals in 128 bits, so that no rescale can
// overflow.
int compareNumbers(const db::Value& a, const db::Value& b) {
    // Example: Int 12 against Scaled 1200 at scale 2. The common scale is 2, x becomes 12·100 =
    // 1200, y stays 1200, so the result is 0.
    const int scale = qMax(scaleOf(a), scaleOf(b));
    __int128 x = a.kind() == db::Value::Kind::Int ? a.asInt() : a.scaledValue();
    __int128 y = b.kind() == db::Value::Kind::Int ? b.asInt() : b.scaledValue();
    // Each side is raised, by powers of ten, from its own scale to the common one.
    for (int i = scaleOf(a); i < scale; ++i)
        x *= 10;
    for (int i = scaleOf(b); i < scale; ++i)
        y *= 10;
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool isBytes(const db::Value& v) {
    return v.kind() == db::Value::Kind::Text || v.kind() == db::Value::Kind::Blob;
}

} // namespace

QByteArray comparableBytes(const db::Value& v, const db::ColumnInfo& column) {
    QByteArray bytes = v.asBytes();
    // A CHAR value loses its trailing blanks, so "AB  " and "AB" compare equal. Other types keep
    // every byte.
    if (column.type == db::ColumnType::Char && column.charSet != 1) // OCTETS keeps its padding
        while (bytes.endsWith(' '))
            bytes.chop(1);
    return bytes;
}

bool sameValue(const db::Value& expected, const db::Value& actual, const db::ColumnInfo& target) {
    // Null equals only null.
    if (expected.isNull() || actual.isNull())
        return expected.isNull() && actual.isNull();
    if (isExactNumber(expected) && isExactNumber(actual))
        return compareNumbers(expected, actual) == 0;
    // By the exact binary value: one unit in the last place is a difference.
    if (expected.kind() == db::Value::Kind::Double && actual.kind() == db::Value::Kind::Double)
        return expected.asDouble() == actual.asDouble();
    // Both texts are decoded by the proof's own rules. If either side's set cannot be decoded, the
    // pair counts as different.
    if (comparedAsCharacters(expected, actual)) {
        std::optional<QString> a = proofCharacters(expected);
        std::optional<QString> b = proofCharacters(actual);
        if (!a || !b)
            return false;
        // Only a CHAR target column has trailing blanks trimmed, on both sides, before the
        // characters are matched.
        if (target.type == db::ColumnType::Char) // a CHAR column's padding is no data
            while (b->endsWith(QLatin1Char(' ')))
                b->chop(1);
        while (target.type == db::ColumnType::Char && a->endsWith(QLatin1Char(' ')))
            a->chop(1);
        return sameCharacters(*a, *b);
    }
    if (isBytes(expected) && isBytes(actual))
        return comparableBytes(expected, target) == comparableBytes(actual, target);
    // Every remaining pairing, such as dates and times, falls back to the value's own equality.
    return expected == actual;
}

int compareKeyValues(const db::Value& a, const db::Value& b) {
    // Null sorts before any value, and two nulls are equal.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (isExactNumber(a) && isExactNumber(b))
        return compareNumbers(a, b);
    if (a.kind() == db::Value::Kind::Double && b.kind() == db::Value::Kind::Double)
        return a.asDouble() < b.asDouble() ? -1 : (b.asDouble() < a.asDouble() ? 1 : 0);
    if (a.kind() == db::Value::Kind::Date && b.kind() == db::Value::Kind::Date)
        return a.asDate() < b.asDate() ? -1 : (b.asDate() < a.asDate() ? 1 : 0);
    // Compares the date first, then the time within the day.
    if (a.kind() == db::Value::Kind::DateTime && b.kind() == db::Value::Kind::DateTime) {
        const db::Timestamp x = a.asTimestamp();
        const db::Timestamp y = b.asTimestamp();
        if (x.date != y.date)
            return x.date < y.date ? -1 : 1;
        return x.time < y.time ? -1 : (x.time > y.time ? 1 : 0);
    }
    // Texts and any other pairing are ordered by raw bytes, in QByteArray's ordering.
    const QByteArray x = a.asBytes();
    const QByteArray y = b.asBytes();
    return x < y ? -1 : (y < x ? 1 : 0);
}

QString valueText(const db::Value& v, db::TextEncoding encoding) {
    if (v.isNull())
        return QString();
    // Example: a 3-byte blob 01 02 03 reads "3 bytes, 010203". Only the first 16 bytes are shown
    // in hex.
    if (v.kind() == db::Value::Kind::Blob)
        return QStringLiteral("%1 bytes, %2")
            .arg(v.asBytes().size())
            .arg(QString::fromLatin1(v.asBytes().left(16).toHex()));
    // Every digit of a fraction of a second: two times that differ in it
    // must not read alike.
    if (v.kind() == db::Value::Kind::Time)
        return db::DateTimeFormat::exactTimeText(v.asTimeTicks());
    if (v.kind() == db::Value::Kind::DateTime)
        return db::DateTimeFormat::exactText(v.asTimestamp());
    if (v.kind() == db::Value::Kind::Double)
        return doubleText(v);
    // Texts of a set the proof decodes are shown as it decodes them; any other text is shown
    // through the given encoding.
    const std::optional<QString> characters = proofCharacters(v);
    const QString text = characters ? *characters : v.asText(encoding);
    // A non-null empty text becomes a non-null "", so it never reads as null.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace migration
