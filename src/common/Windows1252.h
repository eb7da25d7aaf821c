// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The Windows-1252 code page, with its five undefined bytes (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) taken as the code units of the same value, so that every byte
// sequence turns into text and back unchanged.
namespace Windows1252 {

char16_t CharOf(unsigned char byte);
// The byte of a code unit, or nothing when the code page lacks it.
std::optional<unsigned char> ByteOf(char16_t unit);

QString Decode(const QByteArray& bytes);
// One byte per character. A character outside the code page becomes a similar
// one where there is one (an accented letter loses the accents the code page
// cannot show), otherwise "?".
QByteArray Encode(const QString& text);

} // namespace Windows1252
