/*
 * Encodes UTF-16 text as Windows-1252, one code unit per byte: ASCII and 0xA0-0xFF pass straight
 * through, units matching an entry of the 0x80-0x9F table become 0x80 plus that entry's index, and
 * any other unit becomes '?'.
 */
#include "sample/Windows1252.h"

#include <array>

namespace sample {

namespace {

// Code points of the bytes 0x80-0x9F; 0 where the code page defines none.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encode(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < High.size(); ++i) {
        if (High[i] != 0 && High[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray toWindows1252(const QString& text) {
    QByteArray bytes;
    // Each UTF-16 unit becomes exactly one byte, so a surrogate pair yields two '?' bytes.
    bytes.reserve(text.size());
    for (QChar c : text)
        bytes.append(encode(c.unicode()));
    return bytes;
}

} // namespace sample
