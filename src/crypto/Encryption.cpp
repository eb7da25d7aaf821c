// SPDX-License-Identifier: Apache-2.0

#include "crypto/Encryption.h"

#include <QFileDevice>
#include <QIODevice>
#include <algorithm>
#include <openssl/rand.h>

namespace {

// Reads until n bytes arrived or the source ends; -1 on a read error.
std::int64_t ReadUpTo(QIODevice* source, char* data, std::int64_t n) {
    // A null or unreadable source counts as a read error.
    if (!source || !source->isReadable())
        return -1;
    std::int64_t done = 0;
    while (done < n) {
        const qint64 got = source->read(data + done, n - done);
        if (got < 0)
            return -1;
        // A read of 0 ends the loop early; the caller sees a short count.
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

bool ReadExactly(QIODevice* source, unsigned char* data, std::int64_t n) {
    return ReadUpTo(source, reinterpret_cast<char*>(data), n) == n;
}

bool WriteAll(QIODevice* dest, const void* data, std::int64_t n) {
    if (!dest || !dest->isWritable())
        return false;
    const char* bytes = static_cast<const char*>(data);
    std::int64_t done = 0;
    while (done < n) {
        const qint64 put = dest->write(bytes + done, n - done);
        // A write of 0 would repeat without end, so it fails like an error.
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

bool SystemSalt(unsigned char* salt, std::size_t length) {
    return RAND_bytes(salt, static_cast<int>(length)) == 1;
}

} // namespace

TEncryption::TEncryption(const QByteArray& Password, std::uint32_t ABufSize, TSaltSource saltSource)
    : TCrypt(Password, ABufSize),
      FSaltSource(saltSource ? std::move(saltSource) : TSaltSource(SystemSalt)) {}

TEncryption::~TEncryption() = default;

void TEncryption::Report(TFileAction action, std::int64_t count) {
    if (FOnProgress)
        FOnProgress(this, action, count);
}

bool TEncryption::WriteHeader(QIODevice* sDest) {
    try {
        // 16 bytes hold the largest salt: mode 3 gives 4 * 3 + 4.
        std::array<unsigned char, 16> salt{};
        const int saltSize = SaltSize();
        if (!FSaltSource(salt.data(), static_cast<std::size_t>(saltSize)))
            return false;
        const auto verifier = SetupKeys(salt.data());
        // Nothing is written unless the keys were set up; the verifier is the last two bytes of
        // the derived material.
        return verifier && WriteAll(sDest, salt.data(), saltSize) &&
               WriteAll(sDest, verifier->data(), VerifierSize);
    } catch (...) {
        return false;
    }
}

bool TEncryption::EncryptBlock(char* Buffer, std::uint32_t BLen) {
    auto* data = reinterpret_cast<unsigned char*>(Buffer);
    // Encipher first, then authenticate the enciphered bytes, which DecryptBlock checks in the
    // same order.
    return Transform(data, BLen) && Authenticate(data, BLen);
}

bool TEncryption::WriteTrailer(QIODevice* sDest) {
    try {
        const auto code = FinishAuthentication();
        if (!code || !WriteAll(sDest, code->data(), TrailerSize))
            return false;
        // A file may keep the bytes in its own buffer: surface a late failure.
        if (auto* file = qobject_cast<QFileDevice*>(sDest))
            return file->flush();
        return true;
    } catch (...) {
        return false;
    }
}

bool TEncryption::EncryptStream(QIODevice* sSource, QIODevice* sDest) {
    try {
        // With a zero-size buffer every read gives 0 bytes and n == CBufSize would never end the
        // loop.
        if (CBufSize == 0 || !WriteHeader(sDest))
            return false;
        char* buffer = reinterpret_cast<char*>(CBuffer.get());
        std::int64_t total = 0;
        std::int64_t n = 0;
        // Runs until a short read: a 4096-byte buffer over 10000 bytes reads 4096, 4096 and 1808;
        // a source of an exact multiple ends with one empty round that enciphers nothing.
        do {
            n = ReadUpTo(sSource, buffer, CBufSize);
            if (n < 0)
                return false;
            total += n;
            // Progress here is the running total read so far.
            Report(TFileAction::acEncrypt, total);
            if (!EncryptBlock(buffer, static_cast<std::uint32_t>(n)) || !WriteAll(sDest, buffer, n))
                return false;
        } while (n == CBufSize);
        return WriteTrailer(sDest);
    } catch (...) {
        return false;
    }
}

bool TEncryption::ReadHeader(QIODevice* sSource) {
    try {
        std::array<unsigned char, 16> salt{};
        Verifier stored{};
        if (!ReadExactly(sSource, salt.data(), SaltSize()))
            return false;
        const auto verifier = SetupKeys(salt.data());
        // A wrong pass phrase shows here as a verifier mismatch, after two bytes more have been
        // read.
        return verifier && ReadExactly(sSource, stored.data(), VerifierSize) && stored == *verifier;
    } catch (...) {
        return false;
    }
}

bool TEncryption::DecryptBlock(char* Buffer, std::uint32_t BLen) {
    auto* data = reinterpret_cast<unsigned char*>(Buffer);
    // The enciphered bytes are authenticated before they are deciphered in place.
    return Authenticate(data, BLen) && Transform(data, BLen);
}

bool TEncryption::ReadTrailer(QIODevice* sSource) {
    try {
        const auto code = FinishAuthentication();
        AuthCode stored{};
        // The code is finished before the stored one is read and compared.
        return code && ReadExactly(sSource, stored.data(), TrailerSize) && stored == *code;
    } catch (...) {
        return false;
    }
}

bool TEncryption::DecryptStream(QIODevice* sSource, QIODevice* sDest, std::int64_t SLength) {
    try {
        if (!sSource || CBufSize == 0)
            return false;
        // Reported once, before the header, as the source's whole size negated.
        Report(TFileAction::acCopy, -sSource->size());
        if (!ReadHeader(sSource))
            return false;
        char* buffer = reinterpret_cast<char*>(CBuffer.get());
        // Example: SLength 1000 in mode 1 leaves 1000 - 10 - 10 = 980 data bytes; a negative
        // result makes one empty round and then goes straight to the trailer.
        std::int64_t remaining = SLength - GetHeaderSize() - TrailerSize;
        do {
            const std::int64_t wanted = std::min<std::int64_t>(CBufSize, remaining);
            std::int64_t n = 0;
            if (wanted > 0) {
                n = ReadUpTo(sSource, buffer, wanted);
                // The source ended before the length the caller gave.
                if (n != wanted)
                    return false;
            }
            // Unlike encryption, each report here gives the bytes of this chunk only.
            Report(TFileAction::acDecrypt, n);
            if (!DecryptBlock(buffer, static_cast<std::uint32_t>(n)))
                return false;
            // Without a destination the data is only deciphered and authenticated.
            if (sDest && !WriteAll(sDest, buffer, n))
                return false;
            remaining -= n;
        } while (remaining > 0);
        return ReadTrailer(sSource);
    } catch (...) {
        return false;
    }
}
