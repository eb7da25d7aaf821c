// SPDX-License-Identifier: Apache-2.0

#pragma once

namespace db {

// A result column's type as the engine describes it, nullability apart.
// Other stands for the kinds this program never reads (arrays, quads).
enum class ColumnType {
    Other,
    SmallInt,
    Integer,
    BigInt,
    Float,
    Double,
    DFloat, // the old VAX double, read as Double
    Char,
    VarChar,
    Blob,
    Date,
    Time,
    Timestamp,
    Boolean,
};

inline bool isTextType(ColumnType t) {
    return t == ColumnType::Char || t == ColumnType::VarChar;
}

} // namespace db
