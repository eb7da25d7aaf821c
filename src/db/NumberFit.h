// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Field.h"
#include "db/Value.h"

#include <QString>
#include <optional>

namespace db {

// Why a value cannot go into a number column as the same value.
struct NumberMisfit {
    enum class Kind {
        NotANumber, // a text that is no number, a date, a blob
        OutOfRange, // beyond the largest (or the smallest) value of the column's type
        NotExact,   // a DOUBLE PRECISION or FLOAT holds only a value near it
    } kind = Kind::NotANumber;
    // OutOfRange: the largest value the column's type holds, or the smallest
    // for a value below it ("922337203685477.5807", "-32768").
    QString bound;
    // NotExact: the nearest value the column's type holds ("1000000000000000").
    QString nearest;
    // The misfit in words, for an error's message.
    QString text() const;
};

// Integers, NUMERIC and DECIMAL (of any dialect), FLOAT and DOUBLE PRECISION.
bool isNumberColumn(const ColumnInfo& column);

// The value as the number column holds it: a NUMERIC's value rounded to its
// scale halves away from zero (a double from its shortest decimal form), a
// double the very value. What the column cannot hold so is nullopt, never a
// value rounded in silence, and why goes into misfit when given.
std::optional<Value> numberForColumn(const ColumnInfo& column, const Value& v,
                                     TextEncoding encoding, NumberMisfit* misfit = nullptr);

} // namespace db
