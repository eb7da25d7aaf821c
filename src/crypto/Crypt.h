// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "crypto/CryptContext.h"

#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

// Password-based authenticated stream cipher: PBKDF2-HMAC-SHA1 key material,
// AES in counter mode, HMAC-SHA1 over the enciphered bytes cut to 10 bytes.
// The key mode follows the pass-phrase length: below 32 bytes AES-128, below
// 48 AES-192, otherwise AES-256.
class TCrypt {
public:
    static constexpr int MaxPasswordLength = 128;
    static constexpr int VerifierSize = 2;
    static constexpr int TrailerSize = 10;

    using Verifier = std::array<unsigned char, VerifierSize>;
    using AuthCode = std::array<unsigned char, TrailerSize>;

    TCrypt(const QByteArray& Password, std::uint32_t ABufSize);
    virtual ~TCrypt();
    TCrypt(const TCrypt&) = delete;
    TCrypt& operator=(const TCrypt&) = delete;

    int KeyMode() const { return FMode; }
    int GetHeaderSize() const { return SaltSize() + VerifierSize; }
    int GetTrailerSize() const { return TrailerSize; }

protected:
    int SaltSize() const { return 4 * FMode + 4; }
    int KeySize() const { return 8 * FMode + 8; }

    // Starts a stream: derives the keys from pass phrase and salt and resets
    // counter, key stream and authentication. Gives the verifier, or nothing
    // when the pass phrase is refused or OpenSSL fails.
    std::optional<Verifier> SetupKeys(const unsigned char* salt);
    // XORs data with the key stream; the position carries over between calls.
    bool Transform(unsigned char* data, std::size_t length);
    bool Authenticate(const unsigned char* data, std::size_t length);
    // Ends the authentication; a second call gives nothing.
    std::optional<AuthCode> FinishAuthentication();

    std::uint32_t CBufSize;
    std::unique_ptr<unsigned char[]> CBuffer;

private:
    void IncrementCounter();

    int FMode;
    TFCryptContext FCryptCtx;
    QByteArray FPwd;
};
