// SPDX-License-Identifier: Apache-2.0

#include "common/ControlCharacters.h"

#include <QCoreApplication>

// Walks UTF-16 code units, so a character beyond the Basic Multilingual Plane shows up as two
// surrogates, both above 0x9F, and is never reported.
std::optional<char16_t> firstControlCharacter(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return u;
    }
    return std::nullopt;
}

// Tabs and the other control characters do not count here. Only the three that would cut a line or
// a C string do.
bool holdsLineEnd(const QString& text) {
    for (const QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            return true;
    return false;
}

QString controlCharacterName(char16_t c) {
    if (c == u'\n' || c == u'\r')
        return QCoreApplication::translate("ControlCharacters", "a line break");
    if (c == u'\t')
        return QCoreApplication::translate("ControlCharacters", "a tab");
    // The code is padded to four hexadecimal digits and upper-cased: BEL (7) gives "0007" and 0x9F
    // gives "009F".
    const QString code = QStringLiteral("%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
    return QCoreApplication::translate("ControlCharacters", "the control character U+%1")
        .arg(code.toUpper());
}
