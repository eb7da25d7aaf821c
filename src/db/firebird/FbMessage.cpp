// SPDX-License-Identifier: Apache-2.0

#include "db/firebird/FbMessage.h"

#include "db/firebird/FbSession.h"

#include <QCoreApplication>
#include <cstring>
#include <functional>
#include <memory>

using namespace Firebird;

namespace db {

namespace {

constexpr qint64 julianOfFirebirdDayZero = 2400001; // 17 November 1858
// Used both as the read buffer and as the largest piece written; for example, a 70000-byte value
// is written as 32768, 32768 and 4464 bytes.
constexpr unsigned blobChunk = 32768;

ISC_DATE encodeDate(QDate d) {
    // For example, 18 November 1858, which is Julian day 2400002, encodes as 1.
    return static_cast<ISC_DATE>(d.toJulianDay() - julianOfFirebirdDayZero);
}
QDate decodeDate(ISC_DATE d) {
    return QDate::fromJulianDay(d + julianOfFirebirdDayZero);
}
// ISC_TIME counts the same ten-thousandths of a second as TimeTicks.
static_assert(sizeof(ISC_TIME) == sizeof(TimeTicks));

using Put = std::function<void(const char*, qsizetype)>;

// Reads an open blob to its end and closes it; released on failure.
void readOpenBlob(IBlob* blob, const Put& put) {
    fb::Status st;
    char chunk[blobChunk];
    for (;;) {
        unsigned len = 0;
        const int result = blob->getSegment(st.get(), sizeof chunk, chunk, &len);
        // RESULT_SEGMENT means the buffer filled before the segment ended; that part is still
        // passed on, and the next getSegment continues where it stopped.
        if (result == IStatus::RESULT_OK || result == IStatus::RESULT_SEGMENT) {
            try {
                put(chunk, len);
            } catch (...) {
                // If the consumer throws, the blob is released without closing, so the handle does
                // not outlive the exception.
                blob->release();
                throw;
            }
            continue;
        }
        if (result == IStatus::RESULT_NO_DATA)
            break;
        DbError error = st.error(QCoreApplication::translate("FbMessage", "Cannot read a blob"));
        blob->release();
        throw error;
    }
    // A successful close in the Firebird interface also frees the blob object, so release is
    // called only when close failed.
    blob->close(st.get());
    if (st.failed())
        blob->release();
}

IBlob* openBlob(IAttachment* attachment, ITransaction* tx, ISC_QUAD id) {
    fb::Status st;
    // No parameter buffer is passed, so the blob is opened with the engine's defaults.
    IBlob* blob = attachment->openBlob(st.get(), tx, &id, 0, nullptr);
    st.check(QCoreApplication::translate("FbMessage", "Cannot open a blob"));
    return blob;
}

// The blob's length as the server tells it; -1 when it does not.
qint64 blobLength(IBlob* blob) {
    fb::Status st;
    // The reply has the item byte, a two-byte little-endian size, and then that many value bytes,
    // also little-endian.
    const unsigned char items[] = {isc_info_blob_total_length};
    unsigned char buffer[16] = {};
    blob->getInfo(st.get(), sizeof items, items, sizeof buffer, buffer);
    if (st.failed() || buffer[0] != isc_info_blob_total_length)
        return -1;
    const unsigned size = buffer[1] | buffer[2] << 8;
    // A size of zero, or one wider than the eight bytes of a qint64, is not taken as a length.
    if (size == 0 || size > 8)
        return -1;
    qint64 length = 0;
    // The walk starts at the most significant byte. For example, the bytes {item, 4, 0, 0x10, 0,
    // 0, 0} give size 4; i = 4, 3 and 2 read zeros and i = 1 reads 0x10, so the length is 16.
    for (unsigned i = size; i > 0; --i)
        length = length << 8 | buffer[2 + i];
    return length;
}

// A blob left in the source until it is read or carried. It keeps the
// attachment and the transaction it was found in; once that transaction has
// ended, reading it fails with the engine's error.
class FbStoredBlob : public StoredBlob {
public:
    FbStoredBlob(IAttachment* attachment, ITransaction* tx, ISC_QUAD id, qint64 length)
        : attachment_(attachment), tx_(tx), id_(id), length_(length) {
        // Each handle gets its own reference, so the stored blob stays usable after the statement
        // that found it lets go of them; the destructor releases them in reverse order.
        attachment_->addRef();
        tx_->addRef();
    }
    ~FbStoredBlob() override {
        tx_->release();
        attachment_->release();
    }
    FbStoredBlob(const FbStoredBlob&) = delete;
    FbStoredBlob& operator=(const FbStoredBlob&) = delete;

    qint64 length() const override { return length_; }
    // Each read opens the blob anew, so one stored blob can be read any number of times while tx
    // is still active.
    void read(const Put& put) const override { readOpenBlob(openBlob(attachment_, tx_, id_), put); }

private:
    IAttachment* attachment_;
    ITransaction* tx_;
    ISC_QUAD id_;
    qint64 length_;
};

// Longer blobs stay in the database until a value is asked for: one carried
// into another blob then never lies whole in memory.
constexpr qint64 storedBlobLength = 1 << 20;

Value readBlobValue(FbSession& session, ITransaction* tx, ISC_QUAD id, bool text) {
    IBlob* blob = openBlob(session.attachment(), tx, id);
    const qint64 length = blobLength(blob);
    // For example, a 2 MiB blob becomes a stored blob, while one of exactly 1048576 bytes is read
    // into memory.
    if (length > storedBlobLength) {
        fb::Status st;
        // This handle was opened only to learn the length; the stored blob opens its own handle
        // when it is read.
        blob->close(st.get());
        if (st.failed())
            blob->release();
        return Value::fromStoredBlob(
            std::make_shared<FbStoredBlob>(session.attachment(), tx, id, length), text);
    }
    QByteArray bytes;
    if (length > 0)
        bytes.reserve(length);
    readOpenBlob(blob, [&bytes](const char* data, qsizetype size) { bytes.append(data, size); });
    // text is true for subtype 1 blobs, as readColumn passes them.
    return text ? Value::fromBytes(std::move(bytes)) : Value::fromBlob(std::move(bytes));
}

// Writes the value piece by piece; a stored blob goes from its database to
// this one without being held whole.
ISC_QUAD writeBlob(FbSession& session, ITransaction* tx, const Value& v) {
    fb::Status st;
    ISC_QUAD id{};
    // createBlob fills id, and that id is what the message carries in place of the data.
    IBlob* blob = session.attachment()->createBlob(st.get(), tx, &id, 0, nullptr);
    st.check(QCoreApplication::translate("FbMessage", "Cannot create a blob"));
    const Put put = [&](const char* data, qsizetype size) {
        for (qsizetype pos = 0; pos < size; pos += blobChunk) {
            // Each piece is at most blobChunk bytes, and the last one is whatever remains.
            const auto len = static_cast<unsigned>(qMin<qsizetype>(blobChunk, size - pos));
            blob->putSegment(st.get(), len, data + pos);
            if (st.failed())
                throw st.error(QCoreApplication::translate("FbMessage", "Cannot write a blob"));
        }
    };
    try {
        if (const StoredBlob* stored = v.storedBlob()) {
            // A stored blob is streamed from its own database through put, chunk by chunk.
            stored->read(put);
        } else {
            const QByteArray bytes = v.asBytes();
            put(bytes.constData(), bytes.size());
        }
    } catch (...) {
        blob->release();
        throw;
    }
    blob->close(st.get());
    if (st.failed()) {
        DbError error = st.error(QCoreApplication::translate("FbMessage", "Cannot write a blob"));
        blob->release();
        throw error;
    }
    return id;
}

const Value& nullValue() {
    // A function-local static gives a Value that lives for the whole run, so references to it can
    // stand for missing parameters.
    static const Value null;
    return null;
}

bool isTextType(unsigned t) {
    return t == SQL_TEXT || t == SQL_VARYING;
}

} // namespace

FbStatement FbStatement::prepare(FbSession& session, ITransaction* tx, const QString& sql) {
    fb::Status st;
    FbStatement s;
    // The SQL is turned into bytes by the session's text before the engine sees it.
    const QByteArray text = session.text().statement(sql);
    s.statement.reset(
        session.attachment()->prepare(st.get(), tx, static_cast<unsigned>(text.size()),
                                      text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA));
    // The check comes before getType, because a failed prepare leaves no statement to ask.
    st.check(QString()); // callers say what they were doing
    s.type = s.statement->getType(st.get());
    s.input.reset(s.statement->getInputMetadata(st.get()));
    st.check(QString());
    // The input layout is read once here, so that building each execution's message needs no
    // metadata calls.
    s.inputLayout = FbLayout::of(s.input.get());
    // A block without SUSPEND hands back its outputs from execute.
    if (s.returnsRows() || s.type == isc_info_sql_stmt_exec_procedure) {
        // For any other statement, output stays null and outputLayout stays empty.
        s.output.reset(s.statement->getOutputMetadata(st.get()));
        st.check(QString());
        s.outputLayout = FbLayout::of(s.output.get());
    }
    return s;
}

FbLayout FbLayout::of(IMessageMetadata* metadata) {
    fb::Status st;
    FbLayout layout;
    const unsigned count = metadata->getCount(st.get());
    layout.entries.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        FbSlot& slot = layout.entries[i];
        // Clearing bit 0 drops the nullable flag; for example, a nullable SQL_LONG becomes
        // SQL_LONG.
        slot.type = metadata->getType(st.get(), i) & ~1u;
        slot.subType = metadata->getSubType(st.get(), i);
        slot.scale = metadata->getScale(st.get(), i);
        slot.length = metadata->getLength(st.get(), i);
        slot.charSet = metadata->getCharSet(st.get(), i);
        slot.offset = metadata->getOffset(st.get(), i);
        slot.nullOffset = metadata->getNullOffset(st.get(), i);
    }
    layout.length = metadata->getMessageLength(st.get());
    // The status is checked once, after all the calls for every slot.
    st.check(QCoreApplication::translate("FbMessage", "Cannot describe a message"));
    return layout;
}

bool FbStatement::returnsRows() const {
    // Only these two types count as returning rows; an executed procedure is given its output
    // metadata by prepare without counting here.
    return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
}

namespace {

// Puts v into parameter i of a message laid out by metadata; v must fit the
// parameter's type (integers may be narrower, text no longer than the field).
void writeValue(FbSession& session, ITransaction* tx, const FbSlot& slot, unsigned char* buf,
                unsigned i, const Value& v) {
    // -1 marks the value as null and 0 as present; the flag is written for every parameter, null
    // or not.
    const short nullFlag = v.isNull() ? -1 : 0;
    std::memcpy(buf + slot.nullOffset, &nullFlag, sizeof nullFlag);
    if (v.isNull())
        return;
    unsigned char* p = buf + slot.offset;
    const unsigned type = slot.type;
    switch (type) {
    case SQL_SHORT: {
        // buildInput puts an integer into a SHORT or LONG slot only after fitsDescribed has found
        // it in range; otherwise the builder makes the slot INT64.
        const auto n = static_cast<std::int16_t>(v.scaledValue());
        std::memcpy(p, &n, sizeof n);
        break;
    }
    case SQL_LONG: {
        const auto n = static_cast<std::int32_t>(v.scaledValue());
        std::memcpy(p, &n, sizeof n);
        break;
    }
    case SQL_INT64: {
        const std::int64_t n = v.scaledValue();
        std::memcpy(p, &n, sizeof n);
        break;
    }
    case SQL_DOUBLE: {
        const double d = v.asDouble();
        std::memcpy(p, &d, sizeof d);
        break;
    }
    case SQL_BLOB: {
        const ISC_QUAD id = writeBlob(session, tx, v);
        std::memcpy(p, &id, sizeof id);
        break;
    }
    case SQL_VARYING: {
        const QByteArray& bytes = v.textBytes();
        // VARYING holds a two-byte length and then the bytes; the slot is at least this long
        // because fitsDescribed checked it, or because the builder sized it to the value.
        const auto len = static_cast<unsigned short>(bytes.size());
        std::memcpy(p, &len, 2);
        std::memcpy(p + 2, bytes.constData(), len);
        break;
    }
    case SQL_TEXT: {
        const QByteArray& bytes = v.textBytes();
        const unsigned length = slot.length;
        // CHAR is padded with blanks up to the field's length; for example, "ab" in a length 5
        // field becomes "ab" followed by three blanks.
        std::memset(p, ' ', length);
        std::memcpy(p, bytes.constData(), qMin<std::size_t>(length, bytes.size()));
        break;
    }
    case SQL_TYPE_DATE: {
        const ISC_DATE d = encodeDate(v.asDate());
        std::memcpy(p, &d, sizeof d);
        break;
    }
    case SQL_TYPE_TIME: {
        // The ticks are copied as they are, since both count the same unit.
        const ISC_TIME t = v.asTimeTicks();
        std::memcpy(p, &t, sizeof t);
        break;
    }
    case SQL_TIMESTAMP: {
        const Timestamp exact = v.asTimestamp();
        // A timestamp is the encoded day followed by the ticks within that day.
        const ISC_TIMESTAMP ts{encodeDate(exact.date), exact.time};
        std::memcpy(p, &ts, sizeof ts);
        break;
    }
    case SQL_BOOLEAN:
        *p = v.asBool() ? 1 : 0;
        break;
    default:
        // Parameters are numbered from 1 in the message; a null never gets here, because it
        // returns after its flag is written.
        throw DbError(QCoreApplication::translate(
                          "FbMessage", "Parameter %1 has a type this program cannot write (%2)")
                          .arg(i + 1)
                          .arg(type));
    }
}

} // namespace

namespace {

// Writes v as the parameter's described type when it fits that type exactly,
// so that the common case needs no metadata of its own. False when it does not.
bool fitsDescribed(const Value& v, unsigned type, int scale, unsigned length) {
    switch (v.kind()) {
    case Value::Kind::Null:
        // A null always fits, because only its flag is written.
        return true;
    case Value::Kind::Int:
        // An integer never fits a scaled slot, because that would need it multiplied first.
        if (scale != 0)
            return false;
        if (type == SQL_INT64)
            return true;
        if (type == SQL_LONG)
            return v.asInt() >= INT32_MIN && v.asInt() <= INT32_MAX;
        if (type == SQL_SHORT)
            return v.asInt() >= INT16_MIN && v.asInt() <= INT16_MAX;
        return false;
    case Value::Kind::Scaled:
        // A scaled value fits only an INT64 slot whose scale matches; for example, a value with
        // scale 2 fits a slot whose scale is -2.
        return type == SQL_INT64 && scale == -v.scale();
    case Value::Kind::Double:
        return type == SQL_DOUBLE;
    case Value::Kind::Text:
        // Text fits CHAR or VARCHAR when its bytes are no longer than the field.
        return (type == SQL_VARYING || type == SQL_TEXT) && v.byteSize() <= length;
    case Value::Kind::Blob:
        return type == SQL_BLOB;
    case Value::Kind::Date:
        return type == SQL_TYPE_DATE;
    case Value::Kind::Time:
        return type == SQL_TYPE_TIME;
    case Value::Kind::DateTime:
        return type == SQL_TIMESTAMP;
    case Value::Kind::Bool:
        return type == SQL_BOOLEAN;
    }
    // Reached only for a kind not listed above.
    return false;
}

// Within the engine's limit on a text value.
constexpr qsizetype blobInMessageBytes = 32000;

} // namespace

FbInput buildInput(FbSession& session, ITransaction* tx, const FbStatement& statement,
                   const std::vector<Value>& values) {
    IMessageMetadata* described = statement.input.get();
    const FbLayout& layout = statement.inputLayout;
    const auto count = static_cast<unsigned>(layout.entries.size());
    FbInput in;
    // Through a server a blob made by the client costs round trips of its
    // own; a short one goes in the message as text and the server makes it.
    const auto inMessage = [&](const FbSlot& slot, const Value& v) {
        // This applies only through a server, and only to a BLOB slot given text or blob bytes of
        // at most 32000 bytes.
        return session.remote() && slot.type == SQL_BLOB &&
               (v.kind() == Value::Kind::Text || v.kind() == Value::Kind::Blob) &&
               v.byteSize() <= blobInMessageBytes;
    };
    bool allFit = true;
    // The loop stops at the first value that does not fit; positions past the end of values count
    // as null.
    for (unsigned i = 0; i < count && allFit; ++i) {
        const FbSlot& slot = layout.entries[i];
        const Value& v = i < values.size() ? values[i] : nullValue();
        // Text going to a BLOB slot counts as fitting, because writeValue creates the blob itself;
        // any value sent in the message forces the builder path.
        allFit = !inMessage(slot, v) && ((v.kind() == Value::Kind::Text && slot.type == SQL_BLOB) ||
                                         fitsDescribed(v, slot.type, slot.scale, slot.length));
    }
    if (allFit) {
        // The statement keeps its own reference, so one more is taken for the Ref in the input to
        // release.
        described->addRef();
        in.metadata.reset(described);
        // The buffer starts zeroed, so any bytes writeValue leaves alone are zero.
        in.buffer.assign(layout.length, 0);
        for (unsigned i = 0; i < count; ++i)
            writeValue(session, tx, layout.entries[i], in.buffer.data(), i,
                       i < values.size() ? values[i] : nullValue());
        return in;
    }
    fb::Status st;
    // The builder starts from the described metadata, so parameters left untouched keep their
    // described types.
    fb::Ref<IMetadataBuilder> builder(described->getBuilder(st.get()));
    st.check(QCoreApplication::translate("FbMessage", "Cannot describe parameters"));
    // Parameters with no supplied value are not retyped; they keep their described type and are
    // written as null further down.
    for (unsigned i = 0; i < count && i < values.size(); ++i) {
        const Value& v = values[i];
        const FbSlot& slot = layout.entries[i];
        const unsigned want = slot.type;
        auto setType = [&](unsigned type, unsigned length, int scale = 0) {
            // Setting bit 0 makes each retyped parameter nullable, so its null flag is honoured.
            builder->setType(st.get(), i, type | 1);
            builder->setLength(st.get(), i, length);
            builder->setScale(st.get(), i, scale);
        };
        switch (v.kind()) {
        case Value::Kind::Null:
            // A null keeps the type the statement wants; only the nullable bit is added.
            builder->setType(st.get(), i, want | 1);
            break;
        case Value::Kind::Int:
            // Every integer goes as a 64-bit integer, and the server converts it to the
            // parameter's type.
            setType(SQL_INT64, 8);
            break;
        case Value::Kind::Scaled:
            setType(SQL_INT64, 8, -v.scale());
            break;
        case Value::Kind::Double:
            setType(SQL_DOUBLE, 8);
            break;
        case Value::Kind::Text:
        case Value::Kind::Blob:
            if (inMessage(slot, v)) {
                setType(SQL_VARYING,
                        static_cast<unsigned>(qMax<qsizetype>(1, v.textBytes().size())));
                builder->setSubType(st.get(), i, 0);
                // A text blob keeps the column's character set; any other blob is sent as OCTETS,
                // so its bytes pass through unchanged.
                builder->setCharSet(st.get(), i, slot.subType == 1 ? slot.charSet : 1); // OCTETS
            } else if (want == SQL_BLOB) {
                setType(SQL_BLOB, sizeof(ISC_QUAD));
                builder->setSubType(st.get(), i, slot.subType);
                builder->setCharSet(st.get(), i, slot.charSet);
            } else {
                setType(SQL_VARYING,
                        static_cast<unsigned>(qMax<qsizetype>(1, v.textBytes().size())));
                // Blob bytes go as OCTETS, text for a text column takes the column's character
                // set, and text for any other type gets 0.
                const unsigned charSet = v.kind() == Value::Kind::Blob ? 1 // OCTETS
                                         : isTextType(want)            ? slot.charSet
                                                                       : 0;
                builder->setCharSet(st.get(), i, charSet);
            }
            break;
        case Value::Kind::Date:
            setType(SQL_TYPE_DATE, sizeof(ISC_DATE));
            break;
        case Value::Kind::Time:
            setType(SQL_TYPE_TIME, sizeof(ISC_TIME));
            break;
        case Value::Kind::DateTime:
            setType(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
            break;
        case Value::Kind::Bool:
            setType(SQL_BOOLEAN, 1);
            break;
        }
    }
    // getMetadata makes new metadata, and the input's Ref owns it.
    in.metadata.reset(builder->getMetadata(st.get()));
    st.check(QCoreApplication::translate("FbMessage", "Cannot describe parameters"));
    // Offsets here differ from the described layout, so the buffer is laid out from this
    // metadata's own layout.
    const FbLayout own = FbLayout::of(in.metadata.get());
    in.buffer.assign(own.length, 0);
    for (unsigned i = 0; i < count; ++i)
        writeValue(session, tx, own.entries[i], in.buffer.data(), i,
                   i < values.size() ? values[i] : nullValue());
    return in;
}

void executeStatement(FbSession& session, ITransaction* tx, const FbStatement& statement,
                      const std::vector<Value>& values) {
    fb::Status st;
    FbInput in = buildInput(session, tx, statement, values);
    // buildInput may already have created blobs in tx; if it throws, the statement is never
    // executed.
    statement.statement->execute(st.get(), tx, in.metadata.get(), in.buffer.data(), nullptr,
                                 nullptr);
    // The context is empty, so callers say what they were doing.
    st.check(QString());
}

std::vector<ColumnInfo> describeColumns(IMessageMetadata* output, const ConnectionText& text) {
    fb::Status st;
    std::vector<ColumnInfo> columns;
    const unsigned count = output->getCount(st.get());
    for (unsigned i = 0; i < count; ++i) {
        ColumnInfo c;
        // Alias, relation and field names are decoded by the connection's text.
        c.name = text.decode(output->getAlias(st.get(), i));
        c.relation = text.decode(output->getRelation(st.get(), i));
        c.column = text.decode(output->getField(st.get(), i));
        c.type = fb::columnType(output->getType(st.get(), i) & ~1u);
        c.subType = output->getSubType(st.get(), i);
        c.scale = output->getScale(st.get(), i);
        c.length = output->getLength(st.get(), i);
        c.charSet = output->getCharSet(st.get(), i);
        c.nullable = output->isNullable(st.get(), i);
        columns.push_back(c);
    }
    // The status is checked once, after every column has been described.
    st.check(QCoreApplication::translate("FbMessage", "Cannot describe the result columns"));
    return columns;
}

Value readColumn(FbSession& session, ITransaction* tx, const FbStatement& statement,
                 const unsigned char* buffer, unsigned i) {
    const FbSlot& slot = statement.outputLayout.entries[i];
    short nullFlag;
    std::memcpy(&nullFlag, buffer + slot.nullOffset, sizeof nullFlag);
    // Any nonzero flag marks the column as null, and nothing else is read.
    if (nullFlag)
        return Value::null();
    const unsigned char* p = buffer + slot.offset;
    const unsigned type = slot.type;
    const int scale = slot.scale;
    auto integer = [&](std::int64_t n) {
        // A negative scale gives a scaled value with that many digits; for example, NUMERIC(9,2)
        // stored as 1234 with scale -2 becomes fromScaled(1234, 2).
        return scale < 0 ? Value::fromScaled(n, -scale) : Value::fromInt(n);
    };
    switch (type) {
    case SQL_SHORT: {
        std::int16_t n;
        std::memcpy(&n, p, 2);
        return integer(n);
    }
    case SQL_LONG: {
        std::int32_t n;
        std::memcpy(&n, p, 4);
        return integer(n);
    }
    case SQL_INT64: {
        std::int64_t n;
        std::memcpy(&n, p, 8);
        return integer(n);
    }
    case SQL_FLOAT: {
        float f;
        std::memcpy(&f, p, 4);
        return Value::fromFloat(f);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double d;
        std::memcpy(&d, p, 8);
        return Value::fromDouble(d);
    }
    case SQL_TEXT: {
        QByteArray bytes(reinterpret_cast<const char*>(p), slot.length);
        // OCTETS is charset 1; its bytes come back as a blob, with no padding removed.
        if (slot.charSet == 1) // OCTETS keeps every byte
            return Value::fromBlob(bytes);
        while (bytes.endsWith(' ')) // CHAR pads with blanks; the blanks are not data
            bytes.chop(1);
        return Value::fromBytes(bytes).inCharSet(static_cast<int>(slot.charSet));
    }
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, p, 2);
        // The field holds a two-byte length and then that many bytes; nothing is trimmed.
        QByteArray bytes(reinterpret_cast<const char*>(p + 2), len);
        if (slot.charSet == 1)
            return Value::fromBlob(bytes);
        return Value::fromBytes(bytes).inCharSet(static_cast<int>(slot.charSet));
    }
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, p, sizeof d);
        return Value::fromDate(decodeDate(d));
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, p, sizeof t);
        return Value::fromTime(TimeTicks{t});
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, p, sizeof ts);
        return Value::fromTimestamp({decodeDate(ts.timestamp_date), ts.timestamp_time});
    }
    case SQL_BOOLEAN:
        return Value::fromBool(*p != 0);
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        // Subtype 1 marks a text blob. A blob longer than storedBlobLength comes back as a stored
        // blob that is read later through tx.
        const Value v = readBlobValue(session, tx, id, slot.subType == 1);
        // Only text blobs are tagged with the column's character set.
        return slot.subType == 1 ? v.inCharSet(static_cast<int>(slot.charSet)) : v;
    }
    default: {
        fb::Status st;
        throw DbError(QCoreApplication::translate(
                          "FbMessage", "Column \"%1\" has a type this program cannot read (%2)")
                          .arg(session.text().decode(statement.output->getAlias(st.get(), i)))
                          .arg(type));
    }
    }
}

} // namespace db
