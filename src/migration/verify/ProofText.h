// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Field.h"
#include "db/Value.h"

#include <QString>
#include <optional>

namespace migration {

// How the proof reads texts, on a path of its own: the copy converts with
// the system's tables (ICU), so the proof lets the engine transliterate
// every set but the three it reads itself (UTF-8, and NONE and WIN1252
// through the Windows-1252 code page the ciphers keep). A wrong table or a
// byte carried where a character belonged then shows as a difference.

// Whether the proof reads a text column of this set through the engine.
bool readThroughEngine(int charSet);

// The select-list expression that reads column (already qualified and
// quoted) as the proof does, aliased as alias: the column itself, or the
// engine's UTF-8 of it.
QString proofColumn(const QString& column, const QString& alias, const db::ColumnInfo& info);

// The characters of a text value as the proof reads them; nothing for a
// value that is no text of a set the proof reads.
std::optional<QString> proofCharacters(const db::Value& v);

// Whether two texts must be compared by their characters: their bytes
// encode characters differently.
bool comparedAsCharacters(const db::Value& a, const db::Value& b);

// Characters compared across two sets: the engine reads a byte its set
// leaves undefined as U+0000, the system's tables as the control character
// of the same number, so the two match.
bool sameCharacters(const QString& a, const QString& b);

// A text's characters in a form that is equal exactly when sameCharacters
// holds.
QString foldedCharacters(QString text);

} // namespace migration
