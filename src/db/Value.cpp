// SPDX-License-Identifier: Apache-2.0

#include "db/Value.h"

#include "common/Decimal.h"
#include "common/Windows1252.h"
#include "db/CharacterSet.h"
#include "db/DateTimeFormat.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <cmath>

namespace db {

namespace {

// Ten to the power n by repeated multiplication; n of zero or less gives 1, so pow10(3) is 1000
// and pow10(-2) is 1.
std::int64_t pow10(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Places the point scale digits from the right, padding with leading zeros. For example, (-1234,
// 3) gives "1234", then "1.234", then "-1.234". (5, 3) pads to "0005" and gives "0.005".
QString scaledText(std::int64_t value, int scale) {
    if (scale <= 0)
        return QString::number(value);
    const bool negative = value < 0;
    // The magnitude is taken in unsigned arithmetic, so the most negative int64 also gets its
    // positive magnitude.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(value) : value;
    QString digits = QString::number(magnitude).rightJustified(scale + 1, QLatin1Char('0'));
    digits.insert(digits.size() - scale, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

// The shortest decimal form of a double, or of the float it came from.
Decimal shortestOf(double v, bool single) {
    // For single, the value is cast back to float first, so the digits are the float's own.
    return single ? Decimal::shortest(static_cast<float>(v)) : Decimal::shortest(v);
}

// The message names the value as text, its kind and the wanted reading. Every failed conversion
// below ends here by throwing DbError.
[[noreturn]] void cannotRead(const Value& v, const char* as) {
    throw DbError(
        QCoreApplication::translate("Value", "\"%1\" (%2) cannot be read as %3")
            .arg(v.asText(), QString::fromLatin1(kindName(v.kind())), QString::fromLatin1(as)));
}

} // namespace

// Gives the kind's name for error messages. A value outside the enumerators falls through to "?".
const char* kindName(Value::Kind kind) {
    switch (kind) {
    case Value::Kind::Null:
        return "null";
    case Value::Kind::Int:
        return "integer";
    case Value::Kind::Scaled:
        return "decimal";
    case Value::Kind::Double:
        return "floating point";
    case Value::Kind::Text:
        return "text";
    case Value::Kind::Date:
        return "date";
    case Value::Kind::Time:
        return "time";
    case Value::Kind::DateTime:
        return "timestamp";
    case Value::Kind::Bool:
        return "boolean";
    case Value::Kind::Blob:
        return "blob";
    }
    return "?";
}

// Any encoding other than Utf8 or Latin1 is taken as Windows1252. decode below makes the same
// choice.
QByteArray Value::encode(const QString& text, TextEncoding enc) {
    if (enc == TextEncoding::Utf8)
        return text.toUtf8();
    if (enc == TextEncoding::Latin1)
        return text.toLatin1();
    return Windows1252::Encode(text);
}

QString Value::decode(const QByteArray& bytes, TextEncoding enc) {
    if (enc == TextEncoding::Utf8)
        return QString::fromUtf8(bytes);
    if (enc == TextEncoding::Latin1)
        return QString::fromLatin1(bytes);
    return Windows1252::Decode(bytes);
}

// int_ also serves Bool, Date, DateTime and the float flag of Double, so each factory sets only
// the fields its kind reads.
Value Value::fromInt(std::int64_t v) {
    Value r;
    r.kind_ = Kind::Int;
    r.int_ = v;
    return r;
}

// A scale of zero or less folds into an Int, so a Scaled value always has scale_ above 0. For
// example, (12, -2) becomes Int 1200.
Value Value::fromScaled(std::int64_t value, int scale) {
    if (scale <= 0)
        return fromInt(value * pow10(-scale));
    Value r;
    r.kind_ = Kind::Scaled;
    r.int_ = value;
    r.scale_ = scale;
    return r;
}

Value Value::fromDouble(double v) {
    Value r;
    r.kind_ = Kind::Double;
    r.double_ = v;
    return r;
}

// A nonzero int_ on a Double marks it as coming from a float. shortestOf, asText and
// singlePrecision read this flag.
Value Value::fromFloat(float v) {
    Value r = fromDouble(v);
    r.int_ = 1;
    return r;
}

Value Value::fromBytes(QByteArray text) {
    Value r;
    r.kind_ = Kind::Text;
    r.bytes_ = std::move(text);
    return r;
}

// The character set id is chosen to match the bytes' encoding, so asText later decodes them by
// that set whatever encoding its caller passes.
Value Value::fromText(const QString& text, TextEncoding enc) {
    const int charSet = enc == TextEncoding::Utf8     ? CharSetId::Utf8
                        : enc == TextEncoding::Latin1 ? CharSetId::Iso8859_1
                                                      : CharSetId::Win1252;
    return fromBytes(encode(text, enc)).inCharSet(charSet);
}

// An invalid date gives null. A valid one is kept as its Julian day.
Value Value::fromDate(QDate d) {
    if (!d.isValid())
        return {};
    Value r;
    r.kind_ = Kind::Date;
    r.int_ = d.toJulianDay();
    return r;
}

Value Value::fromTime(QTime t) {
    if (!t.isValid())
        return {};
    return fromTime(ticksOf(t));
}

// TicksPerDay is 864,000,000, so any count from there up is refused as null rather than wrapped
// into the next day.
Value Value::fromTime(TimeTicks t) {
    if (t >= TicksPerDay)
        return {};
    Value r;
    r.kind_ = Kind::Time;
    r.ticks_ = t;
    return r;
}

Value Value::fromDateTime(const QDateTime& dt) {
    if (!dt.isValid())
        return {};
    return fromTimestamp({dt.date(), ticksOf(dt.time())});
}

// The date and the time are checked together, and either one invalid makes the whole value null.
Value Value::fromTimestamp(const Timestamp& ts) {
    if (!ts.date.isValid() || ts.time >= TicksPerDay)
        return {};
    Value r;
    r.kind_ = Kind::DateTime;
    r.int_ = ts.date.toJulianDay();
    r.ticks_ = ts.time;
    return r;
}

Value Value::fromBool(bool b) {
    Value r;
    r.kind_ = Kind::Bool;
    r.int_ = b ? 1 : 0;
    return r;
}

Value Value::fromBlob(QByteArray bytes) {
    Value r;
    r.kind_ = Kind::Blob;
    r.bytes_ = std::move(bytes);
    return r;
}

Value Value::fromStoredBlob(std::shared_ptr<const StoredBlob> blob, bool text) {
    Value r;
    r.kind_ = text ? Kind::Text : Kind::Blob;
    r.stored_ = std::move(blob);
    return r;
}

// Only a swap between Text and Blob takes effect. Any other pair returns an unchanged copy, and
// the character set and any unread stored bytes carry over.
Value Value::withKind(Kind kind) const {
    Value r = *this;
    if ((kind_ == Kind::Text || kind_ == Kind::Blob) && (kind == Kind::Text || kind == Kind::Blob))
        r.kind_ = kind;
    return r;
}

namespace {

// Stored bytes followed by more, read as one value.
class AppendedBlob : public StoredBlob {
public:
    // Each append wraps the previous blob, so repeated appends form a chain that is read head
    // first, then each tail in order.
    AppendedBlob(std::shared_ptr<const StoredBlob> head, QByteArray tail)
        : head_(std::move(head)), tail_(std::move(tail)) {}
    qint64 length() const override { return head_->length() + tail_.size(); }
    void read(const std::function<void(const char*, qsizetype)>& put) const override {
        head_->read(put);
        put(tail_.constData(), tail_.size());
    }

private:
    std::shared_ptr<const StoredBlob> head_;
    QByteArray tail_;
};

} // namespace

// Bytes still in the database are not read. Instead the extra bytes are chained behind them, and
// in-memory bytes are simply extended.
Value Value::appended(const QByteArray& more) const {
    Value r = *this;
    if (stored_)
        r.stored_ = std::make_shared<AppendedBlob>(stored_, more);
    else
        r.bytes_ += more;
    return r;
}

// The first call reads all stored pieces into bytes_ and drops stored_. After that, storedBlob()
// is null and heldBytes() counts the full size.
const QByteArray& Value::bytes() const {
    if (stored_) {
        QByteArray all;
        all.reserve(stored_->length());
        stored_->read([&all](const char* data, qsizetype size) { all.append(data, size); });
        bytes_ = std::move(all);
        stored_.reset();
    }
    return bytes_;
}

std::int64_t Value::asInt() const {
    switch (kind_) {
    case Kind::Null:
        return 0;
    case Kind::Int:
    case Kind::Bool:
        return int_;
    // Rounds half away from zero. For example, -125 at scale 1 gives q -12 and rem -5, and since
    // 2*5 >= 10 the result is -13. 1234 at scale 2 gives q 12 and rem 34, and 68 < 100 keeps 12.
    case Kind::Scaled: {
        const std::int64_t p = pow10(scale_);
        const std::int64_t q = int_ / p;
        const std::int64_t rem = int_ % p;
        if (2 * (rem < 0 ? -rem : rem) >= p)
            return int_ < 0 ? q - 1 : q + 1;
        return q;
    }
    case Kind::Double: {
        // Rounded from its shortest decimal form, as a NUMERIC takes it.
        const std::optional<std::int64_t> n =
            std::isfinite(double_) ? shortestOf(double_, int_ != 0).scaled(0) : std::nullopt;
        if (!n)
            cannotRead(*this, "an integer");
        return *n;
    }
    case Kind::Text: {
        bool ok = false;
        // The text is decoded as Latin1 and trimmed, so " 42 " reads as 42, while "4.2" or ""
        // raise DbError.
        const std::int64_t n = decode(bytes(), TextEncoding::Latin1).trimmed().toLongLong(&ok);
        if (!ok)
            cannotRead(*this, "an integer");
        return n;
    }
    default:
        cannotRead(*this, "an integer");
    }
}

Currency Value::asCurrency() const {
    switch (kind_) {
    case Kind::Null:
        return {};
    case Kind::Int:
    case Kind::Bool:
        return Currency::fromUnits(int_);
    case Kind::Scaled:
        return Currency::fromScaled(int_, scale_);
    case Kind::Double: {
        const std::optional<std::int64_t> raw =
            std::isfinite(double_) ? shortestOf(double_, int_ != 0).scaled(4) : std::nullopt;
        if (!raw)
            cannotRead(*this, "a currency value");
        return Currency::fromRaw(*raw);
    }
    case Kind::Text: {
        // The raw bytes are trimmed and parsed, with no decoding.
        const auto c = Currency::parse(bytes().trimmed().toStdString());
        if (!c)
            cannotRead(*this, "a currency value");
        return *c;
    }
    default:
        cannotRead(*this, "a currency value");
    }
}

double Value::asDouble() const {
    switch (kind_) {
    case Kind::Null:
        return 0;
    case Kind::Int:
    case Kind::Bool:
        return static_cast<double>(int_);
    case Kind::Scaled:
        // Correctly rounded: int_ may have more digits than a double keeps.
        return Decimal::fromScaled(int_, scale_).nearestDouble().value;
    case Kind::Double:
        return double_;
    case Kind::Text: {
        bool ok = false;
        QString t = decode(bytes(), TextEncoding::Latin1).trimmed();
        // A decimal comma is accepted, so "3,5" reads as 3.5.
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        const double d = t.toDouble(&ok);
        if (!ok)
            cannotRead(*this, "a number");
        return d;
    }
    default:
        cannotRead(*this, "a number");
    }
}

// Text is compared case-insensitively after trimming. "TRUE" and "1" give true, "", "0" and
// "false" give false, and anything else, such as "yes", raises DbError. Dates, times and blobs
// always raise.
bool Value::asBool() const {
    switch (kind_) {
    case Kind::Null:
        return false;
    case Kind::Text: {
        const QString t = decode(bytes(), TextEncoding::Latin1).trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0") || t.isEmpty())
            return false;
        cannotRead(*this, "a boolean");
    }
    case Kind::Double:
        return double_ != 0;
    case Kind::Int:
    case Kind::Scaled:
    case Kind::Bool:
        return int_ != 0;
    default:
        cannotRead(*this, "a boolean");
    }
}

QString Value::asText(TextEncoding enc) const {
    switch (kind_) {
    case Kind::Null:
        return {};
    case Kind::Int:
        return QString::number(int_);
    case Kind::Scaled:
        return scaledText(int_, scale_);
    case Kind::Double:
        // Every digit it takes to read back as the same double: two that
        // differ must not read alike.
        if (!std::isfinite(double_))
            return QString::number(double_);
        return QString::fromStdString(shortestOf(double_, int_ != 0).text());
    case Kind::Text:
    case Kind::Blob:
        // A Blob, or a Text whose set is unknown, is decoded by the caller's enc.
        if (kind_ == Kind::Text && knowsCharSet(charSet_))
            return decodeText(bytes(), charSet_);
        return decode(bytes(), enc);
    case Kind::Date:
        return DateTimeFormat::formatDate(QDate::fromJulianDay(int_));
    case Kind::Time:
        return DateTimeFormat::formatTime(ticks_);
    case Kind::DateTime:
        return DateTimeFormat::formatDateTime({QDate::fromJulianDay(int_), ticks_});
    case Kind::Bool:
        return int_ ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

QByteArray Value::asBytes() const {
    if (kind_ == Kind::Text || kind_ == Kind::Blob)
        return bytes();
    // Other kinds go through their text, so Int 42 gives the bytes "42".
    return encode(asText(), TextEncoding::Windows1252);
}

const QByteArray& Value::textBytes() const {
    // A static empty array lets a reference be returned for kinds that have no bytes. For Text and
    // Blob, stored bytes are read first.
    static const QByteArray none;
    return kind_ == Kind::Text || kind_ == Kind::Blob ? bytes() : none;
}

QDate Value::asDate() const {
    switch (kind_) {
    case Kind::Null:
        return {};
    case Kind::Date:
    case Kind::DateTime:
        return QDate::fromJulianDay(int_);
    case Kind::Text: {
        // A plain date is tried first, then a timestamp whose time is dropped.
        const QString t = decode(bytes(), TextEncoding::Latin1).trimmed();
        const QDate d = DateTimeFormat::parseDate(t);
        if (d.isValid())
            return d;
        if (const auto ts = DateTimeFormat::parseTimestamp(t))
            return ts->date;
        cannotRead(*this, "a date");
    }
    default:
        cannotRead(*this, "a date");
    }
}

TimeTicks Value::asTimeTicks() const {
    switch (kind_) {
    case Kind::Null:
        return 0;
    case Kind::Time:
    case Kind::DateTime:
        return ticks_;
    case Kind::Text: {
        const auto t = DateTimeFormat::parseTime(decode(bytes(), TextEncoding::Latin1).trimmed());
        if (!t)
            cannotRead(*this, "a time");
        return *t;
    }
    default:
        cannotRead(*this, "a time");
    }
}

QTime Value::asTime() const {
    // The null check comes first because asTimeTicks gives 0 for null, which would read as a valid
    // midnight rather than an invalid QTime.
    if (isNull())
        return {};
    return timeOf(asTimeTicks());
}

Timestamp Value::asTimestamp() const {
    switch (kind_) {
    case Kind::Null:
        return {};
    case Kind::DateTime:
        return {QDate::fromJulianDay(int_), ticks_};
    case Kind::Date:
        return {QDate::fromJulianDay(int_), 0};
    case Kind::Text: {
        const QString t = decode(bytes(), TextEncoding::Latin1).trimmed();
        // Unlike asDate, the timestamp is tried first. A bare date gives midnight.
        if (const auto ts = DateTimeFormat::parseTimestamp(t))
            return *ts;
        const QDate d = DateTimeFormat::parseDate(t);
        if (!d.isValid())
            cannotRead(*this, "a timestamp");
        return {d, 0};
    }
    default:
        cannotRead(*this, "a timestamp");
    }
}

QDateTime Value::asDateTime() const {
    if (isNull())
        return {};
    const Timestamp ts = asTimestamp();
    // The time is cut to milliseconds and marked as UTC.
    return QDateTime(ts.date, timeOf(ts.time), Qt::UTC);
}

// Values of different kinds never compare equal, so Int 1 differs from Scaled 10 at scale 1.
// Scaled compares digits and scale, so 1.0 and 1.00 differ. Text compares bytes only, reading any
// stored ones, without regard to the character set. Double ignores the float flag and follows IEEE
// rules, so NaN is unequal to itself.
bool operator==(const Value& a, const Value& b) {
    if (a.kind_ != b.kind_)
        return false;
    switch (a.kind_) {
    case Value::Kind::Null:
        return true;
    case Value::Kind::Int:
    case Value::Kind::Bool:
        return a.int_ == b.int_;
    case Value::Kind::Scaled:
        return a.int_ == b.int_ && a.scale_ == b.scale_;
    case Value::Kind::Double:
        return a.double_ == b.double_;
    case Value::Kind::Text:
    case Value::Kind::Blob:
        return a.bytes() == b.bytes();
    case Value::Kind::Date:
        return a.int_ == b.int_;
    case Value::Kind::Time:
        return a.ticks_ == b.ticks_;
    case Value::Kind::DateTime:
        return a.int_ == b.int_ && a.ticks_ == b.ticks_;
    }
    return false;
}

} // namespace db
