// SPDX-License-Identifier: Apache-2.0

#include "db/mysql/MySqlQuery.h"

#include "db/DbError.h"
#include "db/ValueConversion.h"
#include "db/firebird/SqlParameters.h"
#include "db/mysql/MySqlConnection.h"

#include <QCoreApplication>
#include <mysql.h>

#include <cstring>
#include <deque>

namespace db {

namespace {

// Like mysqlError, but reads the statement's own error state, which is where prepare, bind,
// execute, store and fetch report their failures.
DbError stmtError(MYSQL_STMT* stmt, const QString& context) {
    const unsigned code = mysql_stmt_errno(stmt);
    return DbError(context + QStringLiteral(":\n") + QString::fromUtf8(mysql_stmt_error(stmt)),
                   {static_cast<std::int64_t>(code)},
                   QString::fromLatin1(mysql_stmt_sqlstate(stmt)));
}

// Fills only the parts the value kind uses; an invalid or absent date leaves year, month and day
// at zero. Example: 13:05:09 is 47109 seconds, so hour 13, minute 785 % 60 = 5, second 9.
MYSQL_TIME toMysqlTime(const Value& v) {
    MYSQL_TIME t{};
    QDate d;
    TimeTicks ticks = 0;
    if (v.kind() == Value::Kind::Date) {
        d = v.asDate();
        t.time_type = MYSQL_TIMESTAMP_DATE;
    } else if (v.kind() == Value::Kind::Time) {
        ticks = v.asTimeTicks();
        t.time_type = MYSQL_TIMESTAMP_TIME;
    } else {
        const Timestamp ts = v.asTimestamp();
        d = ts.date;
        ticks = ts.time;
        t.time_type = MYSQL_TIMESTAMP_DATETIME;
    }
    if (d.isValid()) {
        t.year = static_cast<unsigned>(d.year());
        t.month = static_cast<unsigned>(d.month());
        t.day = static_cast<unsigned>(d.day());
    }
    const TimeTicks seconds = ticks / TicksPerSecond;
    t.hour = seconds / 3600;
    t.minute = seconds / 60 % 60;
    t.second = seconds % 60;
    // Leftover ticks are multiplied by 100 into second_part; fromMysqlTime divides by the same 100
    // to undo it.
    t.second_part = static_cast<unsigned long>(ticks % TicksPerSecond) * 100; // microseconds
    return t;
}

// Rebuilds ticks from the parts; the column type picks the Value kind, and DATETIME and TIMESTAMP
// both give a timestamp.
Value fromMysqlTime(const MYSQL_TIME& t, enum_field_types type) {
    const QDate d(static_cast<int>(t.year), static_cast<int>(t.month), static_cast<int>(t.day));
    const TimeTicks ticks = ((t.hour * 60 + t.minute) * 60 + t.second) * TicksPerSecond +
                            static_cast<TimeTicks>(t.second_part / 100);
    if (type == MYSQL_TYPE_DATE)
        return Value::fromDate(d);
    if (type == MYSQL_TYPE_TIME)
        return Value::fromTime(ticks);
    return Value::fromTimestamp({d, ticks});
}

} // namespace

// Buffers that the client library fills with one fetched row.
struct MySqlQuery::Row {
    // One bind per column; the binds point into buffers, lengths, nulls and errors, which are all
    // sized before the binds are made and never resized afterwards, so those pointers stay valid
    // while the row is bound.
    std::vector<MYSQL_BIND> binds;
    std::vector<std::vector<char>> buffers;
    std::vector<unsigned long> lengths;
    std::vector<my_bool> nulls;
    std::vector<my_bool> errors;
    // These are kept apart from the binds because fetch needs the server's column type and flags,
    // not the buffer type the bind asks for.
    std::vector<enum_field_types> types;
    std::vector<unsigned> decimals;
    std::vector<bool> binary;
    std::vector<bool> isUnsigned;
    // Result metadata owned by the row and freed together with it.
    MYSQL_RES* metadata = nullptr;
    ~Row() {
        if (metadata)
            mysql_free_result(metadata);
    }
};

void MySqlQuery::StmtCloser::operator()(MYSQL_STMT* s) const {
    mysql_stmt_close(s);
}

// Registers with the connection, which closes this query on disconnect and clears connection_ when
// it is destroyed.
MySqlQuery::MySqlQuery(MySqlConnection& connection, const QString& sql)
    : connection_(&connection), sql_(sql) {
    connection_->queries_.push_back(this);
}

// Unregisters only while the connection still exists; once it is gone, connection_ is null.
MySqlQuery::~MySqlQuery() {
    close();
    if (connection_)
        std::erase(connection_->queries_, this);
}

// The column names are dropped as well, since they belong to the old text; fieldCount() is zero
// until the new text is opened.
void MySqlQuery::setSql(const QString& sql) {
    close();
    sql_ = sql;
    fields_.clear();
}

QStringList MySqlQuery::paramNames() const {
    return SqlParameters::parse(sql_).names();
}

void MySqlQuery::setParam(const QString& name, const Value& value) {
    params_.set(sql_, name, value);
}

// Prepares, executes and reads the first row, so eof() right after open tells whether the result
// is empty.
void MySqlQuery::open() {
    if (open_)
        return;
    conn().connect();
    execute(true);
}

// Closes both before and after, so no statement stays allocated once the text has run.
void MySqlQuery::execSql() {
    close();
    conn().connect();
    execute(false);
    close();
}

// Turns ":name" markers into "?", prepares the text, binds each "?" to the value of its marker in
// order and executes; when rows are wanted it also stores the whole result on the client and binds
// one buffer per column for fetch.
void MySqlQuery::execute(bool wantRows) {
    MYSQL* m = conn().handle();
    const SqlParameters parsed = SqlParameters::parse(sql_);
    const QString context =
        QCoreApplication::translate("MySqlQuery", "Cannot run \"%1\"").arg(sql_.simplified());
    // Replacing stmt_ closes any statement this query still held.
    stmt_.reset(mysql_stmt_init(m));
    if (!stmt_)
        throw mysqlError(m, context);
    const QByteArray text = parsed.sql.toUtf8();
    if (mysql_stmt_prepare(stmt_.get(), text.constData(), static_cast<unsigned long>(text.size())))
        throw stmtError(stmt_.get(), context);

    // The count comes from the prepared statement; a "?" beyond the parsed markers is bound to a
    // default-constructed Value.
    const unsigned long count = mysql_stmt_param_count(stmt_.get());
    std::vector<MYSQL_BIND> binds(count);
    // The bound values live in deques because push_back on a deque never moves existing elements,
    // so each b.buffer and b.length taken from back() stays valid until execute returns.
    std::deque<QByteArray> bytes;
    std::deque<long long> ints;
    std::deque<double> doubles;
    std::deque<MYSQL_TIME> times;
    std::deque<unsigned long> lengths;
    for (unsigned long i = 0; i < count; ++i) {
        MYSQL_BIND& b = binds[i];
        std::memset(&b, 0, sizeof b);
        Value v;
        if (i < static_cast<unsigned long>(parsed.markers.size()))
            v = params_.value(parsed.markers[static_cast<qsizetype>(i)]);
        switch (v.kind()) {
        case Value::Kind::Null:
            b.buffer_type = MYSQL_TYPE_NULL;
            break;
        case Value::Kind::Int:
        // Booleans are sent as 64-bit integers.
        case Value::Kind::Bool:
            ints.push_back(v.asInt());
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &ints.back();
            break;
        case Value::Kind::Double:
            doubles.push_back(v.asDouble());
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &doubles.back();
            break;
        case Value::Kind::Date:
        case Value::Kind::Time:
        case Value::Kind::DateTime:
            times.push_back(toMysqlTime(v));
            b.buffer_type = v.kind() == Value::Kind::Date   ? MYSQL_TYPE_DATE
                            : v.kind() == Value::Kind::Time ? MYSQL_TYPE_TIME
                                                            : MYSQL_TYPE_DATETIME;
            b.buffer = &times.back();
            break;
        // Text and blob send their stored bytes; other kinds, such as exact decimals, are sent as
        // their UTF-8 text.
        default: // text, blob, and exact decimals as their text
            bytes.push_back(v.kind() == Value::Kind::Text || v.kind() == Value::Kind::Blob
                                ? v.asBytes()
                                : v.asText().toUtf8());
            lengths.push_back(static_cast<unsigned long>(bytes.back().size()));
            b.buffer_type = v.kind() == Value::Kind::Blob ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
            b.buffer = bytes.back().data();
            b.buffer_length = lengths.back();
            b.length = &lengths.back();
            break;
        }
    }
    if (count > 0 && mysql_stmt_bind_param(stmt_.get(), binds.data()))
        throw stmtError(stmt_.get(), context);
    if (mysql_stmt_execute(stmt_.get()))
        throw stmtError(stmt_.get(), context);
    // Without rows the statement stays allocated; execSql closes it afterwards.
    if (!wantRows)
        return;

    auto row = std::make_unique<Row>();
    row->metadata = mysql_stmt_result_metadata(stmt_.get());
    // The statement has already run by this point; only reading rows from it is refused.
    if (!row->metadata)
        throw DbError(
            QCoreApplication::translate("MySqlQuery", "\"%1\" returns no rows and cannot be opened")
                .arg(sql_.simplified()));
    // Makes store_result fill each field's max_length, which sizes the string buffers below so
    // that the longest stored value fits.
    my_bool updateMaxLength = 1;
    mysql_stmt_attr_set(stmt_.get(), STMT_ATTR_UPDATE_MAX_LENGTH, &updateMaxLength);
    // Storing the whole result on the client lets first() seek back to row 0 and lets other
    // statements run on the link while this one is walked.
    if (mysql_stmt_store_result(stmt_.get()))
        throw stmtError(stmt_.get(), context);

    const unsigned columns = mysql_num_fields(row->metadata);
    MYSQL_FIELD* described = mysql_fetch_fields(row->metadata);
    row->binds.resize(columns);
    row->buffers.resize(columns);
    row->lengths.resize(columns);
    row->nulls.resize(columns);
    row->errors.resize(columns);
    fields_.clear();
    // Integer kinds, YEAR included, are read into a long long, float kinds into a double, date and
    // time kinds into a MYSQL_TIME, and everything else as bytes with one spare byte.
    for (unsigned i = 0; i < columns; ++i) {
        const MYSQL_FIELD& f = described[i];
        fields_.emplace_back(QString::fromUtf8(f.name));
        row->types.push_back(f.type);
        row->decimals.push_back(f.decimals);
        // A column whose character-set number is 63 is later returned as a blob instead of text.
        row->binary.push_back(f.charsetnr == 63);
        row->isUnsigned.push_back((f.flags & UNSIGNED_FLAG) != 0);
        MYSQL_BIND& b = row->binds[i];
        std::memset(&b, 0, sizeof b);
        switch (f.type) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONGLONG:
        case MYSQL_TYPE_YEAR:
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            row->buffers[i].resize(sizeof(long long));
            b.is_unsigned = (f.flags & UNSIGNED_FLAG) != 0;
            break;
        case MYSQL_TYPE_FLOAT:
        case MYSQL_TYPE_DOUBLE:
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            row->buffers[i].resize(sizeof(double));
            break;
        case MYSQL_TYPE_DATE:
        case MYSQL_TYPE_TIME:
        case MYSQL_TYPE_DATETIME:
        case MYSQL_TYPE_TIMESTAMP:
            b.buffer_type = f.type;
            row->buffers[i].resize(sizeof(MYSQL_TIME));
            break;
        default:
            b.buffer_type = MYSQL_TYPE_STRING;
            row->buffers[i].resize(f.max_length + 1);
            break;
        }
        b.buffer = row->buffers[i].data();
        b.buffer_length = static_cast<unsigned long>(row->buffers[i].size());
        b.length = &row->lengths[i];
        b.is_null = &row->nulls[i];
        b.error = &row->errors[i];
    }
    if (columns > 0 && mysql_stmt_bind_result(stmt_.get(), row->binds.data()))
        throw stmtError(stmt_.get(), context);
    // The row is stored and the query marked open before the first fetch, since fetch reads row_
    // and fields_.
    row_ = std::move(row);
    open_ = true;
    fetch();
}

// Reads the next stored row into the bound buffers and turns each column into a Value by its
// buffer type; past the end every field becomes null and eof_ is set.
void MySqlQuery::fetch() {
    const int rc = mysql_stmt_fetch(stmt_.get());
    if (rc == 1)
        throw stmtError(stmt_.get(),
                        QCoreApplication::translate("MySqlQuery", "Cannot read from \"%1\"")
                            .arg(sql_.simplified()));
    eof_ = rc == MYSQL_NO_DATA;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        MySqlField& f = fields_[i];
        if (eof_ || row_->nulls[i]) {
            f.value_ = Value::null();
            continue;
        }
        const char* data = row_->buffers[i].data();
        switch (row_->binds[i].buffer_type) {
        case MYSQL_TYPE_LONGLONG: {
            long long n;
            std::memcpy(&n, data, sizeof n);
            // An unsigned value above the signed range arrives with its top bit set and is
            // returned as a double; for example 2^63 reads back as 9223372036854775808.0.
            if (row_->isUnsigned[i] && n < 0)
                f.value_ =
                    Value::fromDouble(static_cast<double>(static_cast<unsigned long long>(n)));
            else
                f.value_ = Value::fromInt(n);
            break;
        }
        case MYSQL_TYPE_DOUBLE: {
            double d;
            std::memcpy(&d, data, sizeof d);
            f.value_ = Value::fromDouble(d);
            break;
        }
        case MYSQL_TYPE_DATE:
        case MYSQL_TYPE_TIME:
        case MYSQL_TYPE_DATETIME:
        case MYSQL_TYPE_TIMESTAMP: {
            MYSQL_TIME t;
            std::memcpy(&t, data, sizeof t);
            f.value_ = fromMysqlTime(t, row_->types[i]);
            break;
        }
        default: {
            // Takes at most the buffer's size, so a value longer than the reserved space is cut to
            // that size.
            QByteArray bytes(data, static_cast<qsizetype>(qMin<unsigned long>(
                                       row_->lengths[i], row_->buffers[i].size())));
            const auto type = row_->types[i];
            // Decimal text such as "12.50" is parsed with the column's scale, here 2, into a
            // scaled exact number; text that parseDecimal rejects is kept as bytes.
            if (type == MYSQL_TYPE_NEWDECIMAL || type == MYSQL_TYPE_DECIMAL) {
                const int scale = static_cast<int>(row_->decimals[i]);
                const auto n = parseDecimal(QString::fromLatin1(bytes), scale);
                f.value_ = n ? Value::fromScaled(*n, scale) : Value::fromBytes(bytes);
            } else if (row_->binary[i]) {
                f.value_ = Value::fromBlob(bytes);
            } else {
                f.value_ = Value::fromBytes(bytes);
            }
            break;
        }
        }
    }
}

// Stored rows are freed before the statement is closed; field names survive, so fieldCount() and
// names stay valid while every value is null.
void MySqlQuery::close() {
    if (stmt_)
        mysql_stmt_free_result(stmt_.get());
    row_.reset();
    stmt_.reset();
    open_ = false;
    eof_ = true;
    for (MySqlField& f : fields_)
        f.value_ = Value::null();
}

void MySqlQuery::next() {
    if (!open_)
        throw DbError(
            QCoreApplication::translate("MySqlQuery", "\"%1\" is not open").arg(sql_.simplified()));
    // At the end next() does nothing, so loops must test eof() after each call.
    if (!eof_)
        fetch();
}

void MySqlQuery::first() {
    if (!open_) {
        open();
        return;
    }
    // Seeking works because the result was stored on the client; fetch then reloads the first row.
    mysql_stmt_data_seek(stmt_.get(), 0);
    fetch();
}

const MySqlField& MySqlQuery::field(int index) const {
    if (index < 0 || index >= fieldCount())
        throw DbError(QCoreApplication::translate("MySqlQuery",
                                                  "Column %1 out of range: \"%2\" has %3 columns")
                          .arg(index)
                          .arg(sql_.simplified())
                          .arg(fieldCount()));
    return fields_[static_cast<std::size_t>(index)];
}

// Matches without regard to case; among duplicate column names the first one wins.
const MySqlField* MySqlQuery::findField(const QString& name) const {
    for (const MySqlField& f : fields_)
        if (f.name().compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const MySqlField& MySqlQuery::fieldByName(const QString& name) const {
    if (const MySqlField* f = findField(name))
        return *f;
    throw DbError(QStringLiteral("Column \"%1\" not found in \"%2\"").arg(name, sql_.simplified()));
}

// Throws when the connection was destroyed before this query, since its destructor clears
// connection_.
MySqlConnection& MySqlQuery::conn() const {
    if (!connection_)
        throw DbError(
            QCoreApplication::translate("MySqlQuery", "The connection of \"%1\" no longer exists")
                .arg(sql_.simplified()));
    return *connection_;
}

} // namespace db
