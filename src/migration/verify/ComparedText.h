#pragma once

#include "db/Value.h"

#include <QString>
#include <optional>

namespace migration {

// The characters of a text value, decoded by Qt's own converters from the
// character set the value came with: a path of its own, so that a copy
// that re-encodes wrongly cannot hide behind the same decoding. Nothing
// when the set is unknown or holds bytes, not characters.
std::optional<QString> comparedCharacters(const db::Value& v);

// Whether two texts must be compared as characters: their character sets
// encode characters differently (UTF-8 on one side only). Texts of sets
// that encode alike are compared byte for byte.
bool comparedAsCharacters(const db::Value& a, const db::Value& b);

} // namespace migration
