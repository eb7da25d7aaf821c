#include "db/Field.h"

#include "db/CharacterSet.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include <QCoreApplication>

namespace db {

QString Field::asText() const {
    return value_.asText(query_->connection().textEncoding());
}

void Field::setValue(const Value& v) {
    const Query::State state = query_->state();
    if (state != Query::State::Insert && state != Query::State::Edit)
        throw DbError(QCoreApplication::translate(
                          "Field", "Column \"%1\" cannot be set: the row is not being "
                                   "appended or edited")
                          .arg(info_.name));
    value_ = query_->convertForColumn(info_, v);
    assigned_ = true;
}

namespace {

// The encoding of a text column's bytes: its own character set's, else the
// connection's.
TextEncoding encodingOf(const ColumnInfo& column, TextEncoding connection) {
    return encodingOfCharSet(static_cast<int>(column.charSet)).value_or(connection);
}

} // namespace

void Field::setText(const QString& text) {
    setValue(Value::fromText(text, encodingOf(info_, query_->connection().textEncoding())));
}

void Field::appendText(const QString& text) {
    // Exactly: a character the column cannot hold is refused, not replaced.
    QString missing;
    const std::optional<QByteArray> encoded =
        encodeExactly(text, encodingOf(info_, query_->connection().textEncoding()), &missing);
    if (!encoded) {
        constexpr std::int64_t convertError = 335544334; // isc_convert_error
        throw DbError(
            QCoreApplication::translate("Field", "Cannot add the text to column %1: %2")
                .arg(info_.name, missingCharacterText(missing, static_cast<int>(info_.charSet))),
            {convertError});
    }
    const QByteArray& added = *encoded;
    const Value::Kind kind = value_.kind();
    if (kind != Value::Kind::Text && kind != Value::Kind::Blob) {
        // Null, or a value of another kind as its text.
        setValue(Value::fromBytes(value_.isNull() ? added : value_.asBytes() + added)
                     .inCharSet(static_cast<int>(info_.charSet)));
        return;
    }
    setValue(value_.appended(added));
}

} // namespace db
