// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <optional>

// Control characters: C0 (below 0x20), DEL and C1 (0x80 to 0x9F). No name of
// a file, a host, a port or a user holds one, and a line break among them
// would end a line of the connection-parameter text or of config.ini.

// The first control character of text, or nullopt.
std::optional<char16_t> firstControlCharacter(const QString& text);

// CR, LF or NUL: a value holding one would end there, where lines or C
// strings carry it.
bool holdsLineEnd(const QString& text);

// The character for a message: "a line break", "a tab", "the control
// character U+0007".
QString controlCharacterName(char16_t c);
