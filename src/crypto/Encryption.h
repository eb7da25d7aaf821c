// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "crypto/Crypt.h"
#include "crypto/ProgressEvent.h"

#include <functional>

class QIODevice;

// Fills a salt; false when no random bytes can be had.
using TSaltSource = std::function<bool(unsigned char* salt, std::size_t length)>;

// Stream layout: salt (8, 12 or 16 bytes by key mode), 2-byte password
// verifier, the enciphered data, 10-byte authentication code. No length field
// and no magic. Streams are read and written at their current positions; every
// stream failure gives false and nothing is thrown.
class TEncryption : public TCrypt {
public:
    // Salts come from the system's random source unless saltSource is given.
    TEncryption(const QByteArray& Password, std::uint32_t ABufSize, TSaltSource saltSource = {});
    ~TEncryption() override;

    const TProgressEvent& OnProgress() const { return FOnProgress; }
    void SetOnProgress(TProgressEvent handler) { FOnProgress = std::move(handler); }

    bool WriteHeader(QIODevice* sDest);
    // Enciphers in place and authenticates the result; false before a header.
    bool EncryptBlock(char* Buffer, std::uint32_t BLen);
    bool WriteTrailer(QIODevice* sDest);
    bool EncryptStream(QIODevice* sSource, QIODevice* sDest);

    bool ReadHeader(QIODevice* sSource);
    // Authenticates, then deciphers in place; false before a header.
    bool DecryptBlock(char* Buffer, std::uint32_t BLen);
    bool ReadTrailer(QIODevice* sSource);
    // SLength is the length of the whole enciphered stream. Without sDest the
    // stream is only verified. Deciphered data reaches sDest before the code is
    // checked: a caller that gets false must discard it.
    bool DecryptStream(QIODevice* sSource, QIODevice* sDest, std::int64_t SLength);

private:
    void Report(TFileAction action, std::int64_t count);

    TSaltSource FSaltSource;
    TProgressEvent FOnProgress;
};
