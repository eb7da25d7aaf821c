// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Field.h"
#include "db/Value.h"

namespace db {

// The value as the column's own type would hold it; DbError when it cannot
// be (text that is no number, a number too large for the column).
Value convertToColumn(const ColumnInfo& column, const Value& v, TextEncoding encoding);

// "-12,50" or "3.25" as an exact decimal with the given number of decimals,
// rounding halves away from zero; nullopt when the text is no number.
std::optional<std::int64_t> parseDecimal(const QString& text, int scale);

} // namespace db
