// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Field.h"
#include "db/Value.h"

#include <QString>

namespace migration {

// Whether the target holds exactly the value the import put there:
// numbers by their exact value whatever their scale, texts and blobs byte
// for byte, or by their characters where the two sides' character sets
// encode them differently (a CHAR column's padding blanks are no data),
// dates and times exactly.
bool sameValue(const db::Value& expected, const db::Value& actual, const db::ColumnInfo& target);

// Text and blob bytes as compared: a CHAR column's padding left out.
QByteArray comparableBytes(const db::Value& v, const db::ColumnInfo& column);

// Orders two key values as the database's ORDER BY does for keys of one
// type: numbers by value, texts by their bytes. Null comes first.
int compareKeyValues(const db::Value& a, const db::Value& b);

// A value as a report shows it; a null QString for null.
QString valueText(const db::Value& v, db::TextEncoding encoding);

} // namespace migration
