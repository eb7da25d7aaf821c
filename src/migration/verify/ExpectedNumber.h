// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Field.h"
#include "db/Value.h"

#include <QString>
#include <optional>

namespace migration {

// What a number column must hold for a source number, worked out here on a
// path of its own (no code of the copy's conversion), so that a fault there
// shows: a double by its shortest decimal form (a float's by the float's),
// rounded halves away from zero to a NUMERIC's scale; an exact number in a
// DOUBLE PRECISION or FLOAT only when the one nearest it reads back as the
// same decimal. Raises DbError when the column cannot hold the value: the
// import must have refused the row. nullopt for a source value that is not a
// number (a text, say) or a column that holds none.
std::optional<db::Value> expectedNumber(const db::Value& source, const db::ColumnInfo& target);

// A double as the proof shows it: the fewest digits that read back as it,
// so that two doubles that differ never read alike.
QString doubleText(const db::Value& v);

} // namespace migration
