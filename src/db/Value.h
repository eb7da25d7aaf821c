// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "common/Currency.h"
#include "db/TimeTicks.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>
#include <memory>

namespace db {

// How text bytes of a connection map to characters.
enum class TextEncoding { Windows1252, Utf8, Latin1 };

// A long text or blob still in its database, read only when asked for: a
// value that is only carried into another blob goes there piece by piece and
// is never held whole.
class StoredBlob {
public:
    virtual ~StoredBlob() = default;
    virtual qint64 length() const = 0;
    // Calls put with each piece of the value, in order.
    virtual void read(const std::function<void(const char*, qsizetype)>& put) const = 0;
};

// One typed database value that may be null. Text and blobs are kept as the
// bytes the database holds, so nothing is re-encoded on the way through; a
// text knows the character set of its bytes when it came from a column or
// was made from characters, so that a column of another set can take the
// same characters.
class Value {
public:
    enum class Kind { Null, Int, Scaled, Double, Text, Date, Time, DateTime, Bool, Blob };

    Value() = default;
    static Value null() { return {}; }
    static Value fromInt(std::int64_t v);
    // value * 10^-scale, as NUMERIC/DECIMAL hold it
    static Value fromScaled(std::int64_t value, int scale);
    static Value fromDouble(double v);
    // A FLOAT's value: a double still, but its shortest decimal form is the
    // float's (0.1, not 0.10000000149011612).
    static Value fromFloat(float v);
    static Value fromCurrency(Currency c) { return fromScaled(c.raw(), 4); }
    static Value fromBytes(QByteArray text);
    static Value fromText(const QString& text, TextEncoding enc = TextEncoding::Windows1252);
    static Value fromDate(QDate d);
    static Value fromTime(QTime t);
    static Value fromDateTime(const QDateTime& dt);
    // Exact to the engine's ten-thousandth of a second; a count of a day or
    // more is no time, and gives null, as an invalid QTime does.
    static Value fromTime(TimeTicks t);
    static Value fromTimestamp(const Timestamp& ts);
    static Value fromBool(bool b);
    static Value fromBlob(QByteArray bytes);
    // Text (or, with text false, blob bytes) still in the database.
    static Value fromStoredBlob(std::shared_ptr<const StoredBlob> blob, bool text);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }

    // Null reads as 0 / the empty text. A value that cannot be read so
    // raises DbError.
    std::int64_t asInt() const;
    Currency asCurrency() const;
    double asDouble() const;
    bool asBool() const;
    // Text decoded by its own character set when it knows it, else by enc.
    QString asText(TextEncoding enc = TextEncoding::Windows1252) const;
    // Text and blob bytes as stored; other kinds as their text.
    QByteArray asBytes() const;
    // The bytes of a Text or Blob value as asBytes() gives them, without a
    // copy; empty for any other kind.
    const QByteArray& textBytes() const;
    QDate asDate() const;
    // To the millisecond: QTime holds no finer.
    QTime asTime() const;
    QDateTime asDateTime() const;
    // Exact. Null reads as midnight, and as an invalid date.
    TimeTicks asTimeTicks() const;
    Timestamp asTimestamp() const;

    // A Text or Blob value as the other of the two, its bytes still unread
    // when they were.
    Value withKind(Kind kind) const;
    // A Text or Blob value followed by more bytes; bytes still in the
    // database stay there until the whole is read or written.
    Value appended(const QByteArray& more) const;
    // Where the bytes still are; null once read, and for any other value.
    const StoredBlob* storedBlob() const { return stored_.get(); }
    // Bytes of text or blob held in memory now; none for bytes still in the
    // database.
    qsizetype heldBytes() const { return stored_ ? 0 : bytes_.size(); }
    // Bytes of a Text or Blob value, without reading those still in the
    // database.
    qint64 byteSize() const { return stored_ ? stored_->length() : bytes_.size(); }

    // The Firebird character set of a text's bytes; -1 when unknown.
    int charSet() const { return charSet_; }
    Value inCharSet(int charSet) const {
        Value r = *this;
        r.charSet_ = static_cast<std::int16_t>(charSet);
        return r;
    }

    // A Double that came from a FLOAT.
    bool singlePrecision() const { return kind_ == Kind::Double && int_ != 0; }

    std::int64_t scaledValue() const { return int_; }
    int scale() const { return scale_; }

    friend bool operator==(const Value& a, const Value& b);

    static QByteArray encode(const QString& text, TextEncoding enc);
    static QString decode(const QByteArray& bytes, TextEncoding enc);

private:
    // The bytes, read from the database on first use.
    const QByteArray& bytes() const;

    Kind kind_ = Kind::Null;
    std::int64_t int_ = 0;
    int scale_ = 0;
    std::int16_t charSet_ = -1;
    double double_ = 0;
    mutable QByteArray bytes_;
    mutable std::shared_ptr<const StoredBlob> stored_;
    // Dates and timestamps keep their Julian day in int_, a Double whether
    // it is single precision.
    TimeTicks ticks_ = 0;
};

const char* kindName(Value::Kind kind);

} // namespace db
