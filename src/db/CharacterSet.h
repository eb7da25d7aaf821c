// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Value.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace db {

// Firebird's numbers of a few character sets the program names itself.
namespace CharSetId {
inline constexpr int None = 0;
inline constexpr int Octets = 1;
inline constexpr int Ascii = 2;
inline constexpr int UnicodeFss = 3;
inline constexpr int Utf8 = 4;
inline constexpr int Iso8859_1 = 21;
inline constexpr int Win1252 = 53;
} // namespace CharSetId

// Whether texts of this set can be read and written as characters: every
// set the engine defines for which the system's converters (ICU through Qt)
// have a table, NONE read as Windows-1252. Not OCTETS: bytes, not
// characters.
bool knowsCharSet(int charSet);

// Whether the same bytes mean the same characters in both sets, so that a
// text may travel from one to the other as it is (NONE is Windows-1252).
bool sameEncoding(int from, int to);

// The characters of bytes of charSet; nothing when a byte or sequence means
// no character there (or the set is unknown), undefinedAt then holding its
// offset.
std::optional<QString> decodeExactly(const QByteArray& bytes, int charSet,
                                     qsizetype* undefinedAt = nullptr);
// As decodeExactly, a byte that means nothing read as U+FFFD: for showing.
QString decodeText(const QByteArray& bytes, int charSet);

// text in charSet, or nothing when a character has no place there; missing
// then holds the first such character.
std::optional<QByteArray> encodeExactly(const QString& text, int charSet,
                                        QString* missing = nullptr);

// The set a connection's encoding stands for.
int charSetOf(TextEncoding encoding);

// The most bytes one character of the set takes.
int bytesPerCharacter(int charSet);

// "WIN1252", "DOS850", ... as the catalogue names it.
QString charSetName(int charSet);
// The set of that name (any letter case), or -1.
int charSetNamed(const QString& name);

// 'the character "Č" (U+010c) has no place in the character set WIN1252'.
QString missingCharacterText(const QString& missing, int charSet);
// 'the byte 0x81 means no character in the character set WIN1250'.
QString undefinedByteText(unsigned char byte, int charSet);

} // namespace db
