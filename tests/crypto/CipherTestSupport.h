// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "crypto/Encryption.h"

#include <QBuffer>
#include <QByteArray>
#include <cstring>
#include <optional>
#include <random>

// 256 KiB, the work buffer size the helpers give TEncryption unless a test passes another.
constexpr std::uint32_t WorkBufferSize = 262144;

// Takes the low byte of each Mersenne Twister draw. The same seed and size therefore always give
// the same data.
inline QByteArray PatternBytes(qsizetype size, unsigned seed = 1) {
    std::mt19937 gen(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = static_cast<char>(gen() & 0xFF);
    return bytes;
}

// The returned source succeeds only when asked for exactly as many bytes as the salt holds. A
// mismatched salt length makes the cipher's request fail instead of using partial bytes.
inline TSaltSource FixedSalt(QByteArray salt) {
    return [salt](unsigned char* dest, std::size_t length) {
        if (static_cast<std::size_t>(salt.size()) != length)
            return false;
        std::memcpy(dest, salt.constData(), length);
        return true;
    };
}

// The enciphered stream, or nothing when EncryptStream gave false.
inline std::optional<QByteArray> Encipher(TEncryption& cipher, QByteArray plain) {
    // The QBuffer points at the by-value copy, which lives until the function returns.
    QBuffer source(&plain);
    QByteArray out;
    QBuffer dest(&out);
    source.open(QIODevice::ReadOnly);
    dest.open(QIODevice::WriteOnly);
    if (!cipher.EncryptStream(&source, &dest))
        return std::nullopt;
    return out;
}

// Builds a new cipher for each call, so no cipher state carries from one call to the next.
inline std::optional<QByteArray> Encipher(const QByteArray& pass, const QByteArray& plain,
                                          std::uint32_t bufSize = WorkBufferSize) {
    TEncryption cipher(pass, bufSize);
    return Encipher(cipher, plain);
}

// The deciphered data, or nothing when DecryptStream gave false.
inline std::optional<QByteArray> Decipher(TEncryption& cipher, QByteArray stream) {
    QBuffer source(&stream);
    QByteArray out;
    QBuffer dest(&out);
    source.open(QIODevice::ReadOnly);
    dest.open(QIODevice::WriteOnly);
    // Passes the whole buffer's size as the length of stream to read.
    if (!cipher.DecryptStream(&source, &dest, stream.size()))
        return std::nullopt;
    return out;
}

inline std::optional<QByteArray> Decipher(const QByteArray& pass, const QByteArray& stream,
                                          std::uint32_t bufSize = WorkBufferSize) {
    TEncryption cipher(pass, bufSize);
    return Decipher(cipher, stream);
}
