// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/ColumnType.h"
#include "db/Value.h"

#include <QString>

namespace db {

class Query;

// What the database says about one result column.
struct ColumnInfo {
    QString name;     // alias as the query returns it
    QString relation; // table it comes from, empty for an expression
    QString column;   // column name in that table
    ColumnType type = ColumnType::Other;
    int subType = 0;
    int scale = 0; // Firebird's scale: -2 for NUMERIC(9,2)
    unsigned length = 0;
    unsigned charSet = 0;
    bool nullable = true;
};

// One column of a query's current row.
class Field {
public:
    Field(Query& query, ColumnInfo info) : query_(&query), info_(std::move(info)) {}

    QString name() const { return info_.name; }
    const ColumnInfo& info() const { return info_; }

    const Value& asValue() const { return value_; }
    bool isNull() const { return value_.isNull(); }
    QString asText() const;
    QByteArray asBytes() const { return value_.asBytes(); }
    std::int64_t asInt() const { return value_.asInt(); }
    Currency asCurrency() const { return value_.asCurrency(); }

    // Allowed while the query appends or edits a row. The value is converted
    // to the column's type now; one that does not fit raises DbError.
    void setValue(const Value& v);
    void setText(const QString& text);
    // Adds text after the current text (null counts as empty). The current
    // bytes are kept as they are, not read as text and written again, so a
    // long text is held once, not in several forms.
    void appendText(const QString& text);
    void setInt(std::int64_t v) { setValue(Value::fromInt(v)); }
    void setCurrency(Currency c) { setValue(Value::fromCurrency(c)); }
    void clear() { setValue(Value::null()); }

    bool assigned() const { return assigned_; }

private:
    friend class Query;
    Query* query_;
    ColumnInfo info_;
    Value value_;
    bool assigned_ = false;
};

} // namespace db
