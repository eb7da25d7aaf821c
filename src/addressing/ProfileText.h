// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Edits the bytes of a profile (ini) file one line at a time, as the Windows
// profile functions do, so that whatever other programs keep in the file
// stays: comments, lines without '=', spacing, repeated sections, line ends.
// Section and key names match without regard to ASCII case; lines starting
// with ';' or '#' are comments. A key found several times is the last one,
// the one a read returns.

// The text with section/key set to value: the key's line changed after its
// '=', else one line added after the last key of the section's last
// occurrence, else the section added at the end.
QByteArray SetProfileValue(const QByteArray& text, QByteArrayView section, QByteArrayView key,
                           QByteArrayView value);

// The text without any line of section/key; nullopt when there is none.
std::optional<QByteArray> DeleteProfileKey(const QByteArray& text, QByteArrayView section,
                                           QByteArrayView key);
