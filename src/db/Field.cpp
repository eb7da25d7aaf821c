// SPDX-License-Identifier: Apache-2.0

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

// The set of a text column's bytes: its own, else the connection's.
int charSetFor(const ColumnInfo& column, TextEncoding connection) {
    const int own = static_cast<int>(column.charSet);
    return knowsCharSet(own) ? own : charSetOf(connection);
}

} // namespace

void Field::setText(const QString& text) {
    // As characters of the connection's set: a column of another set takes
    // them exactly or refuses them.
    const TextEncoding encoding = query_->connection().textEncoding();
    const int charSet = charSetOf(encoding);
    const std::optional<QByteArray> bytes = encodeExactly(text, charSet);
    setValue(bytes ? Value::fromBytes(*bytes).inCharSet(charSet)
                   : Value::fromText(text, TextEncoding::Utf8));
}

void Field::appendText(const QString& text) {
    // Exactly: a character the column cannot hold is refused, not replaced.
    QString missing;
    const int charSet = charSetFor(info_, query_->connection().textEncoding());
    const std::optional<QByteArray> encoded = encodeExactly(text, charSet, &missing);
    if (!encoded) {
        throw DbError::ofKind(
            Fault::Conversion,
            QCoreApplication::translate("Field", "Cannot add the text to column %1: %2")
                .arg(info_.name, missingCharacterText(missing, charSet)));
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
