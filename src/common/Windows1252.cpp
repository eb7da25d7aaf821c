// SPDX-License-Identifier: Apache-2.0

#include "common/Windows1252.h"

#include <QList>
#include <QStringView>
#include <array>

namespace {

// 0x80 to 0x9F; every other byte is the code unit of the same value.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

std::optional<unsigned char> ByteOfCodePoint(char32_t cp) {
    return cp <= 0xFFFF ? Windows1252::ByteOf(static_cast<char16_t>(cp)) : std::nullopt;
}

std::optional<unsigned char> SingleCharByte(const QString& text) {
    const QList<uint> cps = text.toUcs4();
    if (cps.size() != 1)
        return std::nullopt;
    return ByteOfCodePoint(cps.front());
}

// A similar character of the code page: the decomposed form with trailing
// marks dropped one by one until the recomposed rest exists ("ǖ" gives "ü",
// "ş" gives "s"), or a compatibility form of one character (fullwidth "Ａ").
std::optional<unsigned char> Similar(char32_t cp) {
    const QString original = QString::fromUcs4(&cp, 1);
    const QList<uint> decomposed = original.normalized(QString::NormalizationForm_D).toUcs4();
    for (qsizetype keep = decomposed.size(); keep >= 1; --keep) {
        const QString part =
            QString::fromUcs4(reinterpret_cast<const char32_t*>(decomposed.data()), keep);
        if (auto byte = SingleCharByte(part.normalized(QString::NormalizationForm_C)))
            return byte;
    }
    return SingleCharByte(original.normalized(QString::NormalizationForm_KD));
}

} // namespace

namespace Windows1252 {

char16_t CharOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return HighControls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> ByteOf(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<unsigned char>(unit);
    for (std::size_t i = 0; i < HighControls.size(); ++i)
        if (HighControls[i] == unit)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

QString Decode(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(CharOf(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray Encode(const QString& text) {
    // Walked in place: a code-point copy of a long text would take four
    // bytes per character.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    qsizetype length = 0;
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = in[i].unicode();
        if (in[i].isSurrogate()) {
            const bool pair =
                in[i].isHighSurrogate() && i + 1 < text.size() && in[i + 1].isLowSurrogate();
            cp = pair ? QChar::surrogateToUcs4(in[i], in[i + 1]) : U'\uFFFD';
            i += pair ? 1 : 0;
        }
        auto byte = ByteOfCodePoint(cp);
        if (!byte)
            byte = Similar(cp);
        out[length++] = static_cast<char>(byte.value_or('?'));
    }
    bytes.truncate(length);
    return bytes;
}

} // namespace Windows1252
