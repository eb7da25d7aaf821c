#pragma once

#include "db/Value.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace db {

// Firebird's numbers of the character sets a practice's database uses.
namespace CharSetId {
inline constexpr int None = 0;
inline constexpr int Octets = 1;
inline constexpr int Ascii = 2;
inline constexpr int UnicodeFss = 3;
inline constexpr int Utf8 = 4;
inline constexpr int Iso8859_1 = 21;
inline constexpr int Win1252 = 53;
} // namespace CharSetId

// How a column's bytes map to characters: NONE is read as Windows-1252, the
// code page of the practices' machines. Nothing for OCTETS (bytes, not
// characters) and for character sets this program does not know.
std::optional<TextEncoding> encodingOfCharSet(int charSet);

// Whether text of one character set must be re-encoded to be the same
// characters in the other. Between single-byte sets the bytes travel as
// they are (a byte is a character, and what a practice stored stays so);
// only where one side is UTF-8 are the characters re-encoded.
bool needsReencoding(int from, int to);

// text in enc, or nothing when a character has no place there; missing
// then holds the first such character.
std::optional<QByteArray> encodeExactly(const QString& text, TextEncoding enc,
                                        QString* missing = nullptr);

// "WIN1252", "UTF8", ... as the catalogue names it.
QString charSetName(int charSet);

// 'the character "Č" (U+010c) has no place in the character set WIN1252'.
QString missingCharacterText(const QString& missing, int charSet);

} // namespace db
