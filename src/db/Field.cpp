#include "db/Field.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace db {

QString Field::asText() const {
    return value_.asText(query_->connection().textEncoding());
}

void Field::setValue(const Value& v) {
    const Query::State state = query_->state();
    if (state != Query::State::Insert && state != Query::State::Edit)
        throw DbError(QStringLiteral("Column \"%1\" cannot be set: the row is not being "
                                     "appended or edited")
                          .arg(info_.name));
    value_ = query_->convertForColumn(info_, v);
    assigned_ = true;
}

void Field::setText(const QString& text) {
    setValue(Value::fromText(text, query_->connection().textEncoding()));
}

void Field::appendText(const QString& text) {
    const QByteArray added = Value::encode(text, query_->connection().textEncoding());
    const Value::Kind kind = value_.kind();
    if (kind != Value::Kind::Text && kind != Value::Kind::Blob) {
        // Null, or a value of another kind as its text.
        setValue(Value::fromBytes(value_.isNull() ? added : value_.asBytes() + added));
        return;
    }
    setValue(value_.appended(added));
}

} // namespace db
