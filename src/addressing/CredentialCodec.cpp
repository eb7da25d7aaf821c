// SPDX-License-Identifier: Apache-2.0

#include "addressing/CredentialCodec.h"

#include "common/Windows1252.h"
#include "crypto/Encryption.h"

#include <QBuffer>

#ifndef QV_CREDENTIAL_PASSPHRASE
#error "QV_CREDENTIAL_PASSPHRASE comes from the build settings"
#endif

namespace {

// The same size is handed to the cipher on both the encrypting and the deciphering side.
constexpr std::uint32_t BufferSize = 0x40000;

// The pass phrase is a build-time macro literal, so a value stored under one build's phrase
// deciphers only where that phrase is built in.
QByteArray PassPhrase() {
    return QByteArrayLiteral(QV_CREDENTIAL_PASSPHRASE);
}

// One hex digit of either case as 0 to 15, or -1 for any other character; 'c' gives 12.
int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Two hex digits at i as one byte, or -1.
int HexByte(const QString& text, qsizetype i) {
    // Two characters must exist from i; DecryptCredential's multiple-of-four length check ensures
    // that. "AC" gives 10 * 16 + 12 = 172.
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

} // namespace

QString EncryptCredential(const QString& text) {
    if (text.isEmpty())
        return {};
    QByteArray plain = Windows1252::Encode(text);
    QByteArray enciphered;
    // The cipher works on streams, so both byte arrays are wrapped as in-memory devices.
    QBuffer source(&plain);
    QBuffer dest(&enciphered);
    source.open(QIODevice::ReadOnly);
    dest.open(QIODevice::WriteOnly);
    TEncryption cipher(PassPhrase(), BufferSize);
    // In memory this fails only when OpenSSL does; a half-written value would
    // never decipher, so give nothing rather than pretend.
    if (!cipher.EncryptStream(&source, &dest))
        return {};

    static constexpr char Digits[] = "0123456789ABCDEF";
    QString stored;
    stored.reserve(enciphered.size() * 4);
    // Each byte becomes the UTF-16 unit of its Windows-1252 character, then its low and high bytes
    // as two hex pairs. Byte 0x9C is U+0153, so the low byte 0x53 gives "53" and the high byte
    // 0x01 gives "01", for "5301".
    for (char byte : enciphered) {
        const char16_t unit = Windows1252::CharOf(static_cast<unsigned char>(byte));
        for (int part : {unit & 0xFF, unit >> 8}) {
            stored.append(QLatin1Char(Digits[part >> 4]));
            stored.append(QLatin1Char(Digits[part & 0xF]));
        }
    }
    return stored;
}

QString DecryptCredential(const QString& stored) {
    // Trailing digits or a non-hex pair cannot belong to a stored value, even
    // when a sound value stands before them.
    if (stored.isEmpty() || stored.size() % 4 != 0)
        return {};
    QByteArray enciphered;
    enciphered.reserve(stored.size() / 4);
    // Each group of four is read as a low pair and then a high pair. The two are joined into one
    // UTF-16 unit and mapped back to a byte. "0001" gives U+0100, which has no Windows-1252 byte,
    // so the whole value is refused.
    for (qsizetype i = 0; i < stored.size(); i += 4) {
        const int low = HexByte(stored, i);
        const int high = HexByte(stored, i + 2);
        if (low < 0 || high < 0)
            return {};
        const auto byte = Windows1252::ByteOf(static_cast<char16_t>(high << 8 | low));
        if (!byte)
            return {};
        enciphered.append(static_cast<char>(*byte));
    }

    QByteArray plain;
    QBuffer source(&enciphered);
    QBuffer dest(&plain);
    source.open(QIODevice::ReadOnly);
    dest.open(QIODevice::WriteOnly);
    TEncryption cipher(PassPhrase(), BufferSize);
    // Deciphering is given the full enciphered length; any failure yields empty text rather than
    // partial bytes.
    if (!cipher.DecryptStream(&source, &dest, enciphered.size()))
        return {};
    return Windows1252::Decode(plain);
}
