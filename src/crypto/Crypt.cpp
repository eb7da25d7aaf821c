// SPDX-License-Identifier: Apache-2.0

#include "crypto/Crypt.h"

#include <algorithm>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/params.h>

namespace {

// Part of every derived key: changing it leaves existing streams unreadable.
constexpr int Iterations = 1000;
// AES-256 key size, which sizes the material buffer for every mode.
constexpr int MaxKeySize = 32;
// Key-stream blocks made per AES call, so that bulk data costs few calls.
constexpr std::size_t BatchBlocks = 64;

// KeySize() is 8 * mode + 8: mode 1 gives 16, mode 2 gives 24, mode 3 gives 32 and the default
// case.
const char* AesName(int keySize) {
    switch (keySize) {
    case 16:
        return "AES-128-ECB";
    case 24:
        return "AES-192-ECB";
    default:
        return "AES-256-ECB";
    }
}

// Example: a 31-byte pass phrase gives mode 1, 32 or 47 bytes give 2, 48 and more give 3.
int ModeFor(qsizetype passwordLength) {
    if (passwordLength < 32)
        return 1;
    if (passwordLength < 48)
        return 2;
    return 3;
}

} // namespace

TCrypt::TCrypt(const QByteArray& Password, std::uint32_t ABufSize)
    : CBufSize(ABufSize), CBuffer(new unsigned char[ABufSize]), FMode(ModeFor(Password.size())),
      FPwd(Password) {
    // Clamped so the length fits in an int.
    FCryptCtx.PwdLength = static_cast<int>(std::min<qsizetype>(Password.size(), INT32_MAX));
    FCryptCtx.Mode = FMode;
}

TCrypt::~TCrypt() = default;

std::optional<TCrypt::Verifier> TCrypt::SetupKeys(const unsigned char* salt) {
    // Cleared first, so after a failed setup Transform and Authenticate refuse instead of going on
    // with the old keys.
    FCryptCtx.Aes.reset();
    FCryptCtx.Hmac.reset();
    if (FPwd.size() > MaxPasswordLength || FMode < 1 || FMode > 3)
        return std::nullopt;

    const int keySize = KeySize();
    std::array<unsigned char, 2 * MaxKeySize + VerifierSize> material{};
    // Material is laid out as AES key, HMAC key and 2-byte verifier: 16 + 16 + 2 = 34 bytes in
    // mode 1, 66 in mode 3.
    const int materialSize = 2 * keySize + VerifierSize;
    std::optional<Verifier> verifier;

    EvpCipherPtr aes(EVP_CIPHER_fetch(nullptr, AesName(keySize), nullptr));
    EvpCipherCtxPtr aesCtx(EVP_CIPHER_CTX_new());
    EvpMacPtr hmac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    EvpMacCtxPtr hmacCtx(hmac ? EVP_MAC_CTX_new(hmac.get()) : nullptr);
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_end(),
    };

    // Any failed step leaves the verifier empty and both contexts null; the temporaries free
    // themselves.
    if (aes && aesCtx && hmacCtx &&
        PKCS5_PBKDF2_HMAC(FPwd.constData(), static_cast<int>(FPwd.size()), salt, SaltSize(),
                          Iterations, EVP_sha1(), materialSize, material.data()) == 1 &&
        EVP_EncryptInit_ex2(aesCtx.get(), aes.get(), material.data(), nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_set_padding(aesCtx.get(), 0) == 1 &&
        EVP_MAC_init(hmacCtx.get(), material.data() + keySize, static_cast<std::size_t>(keySize),
                     params) == 1) {
        FCryptCtx.Counter.fill(0);
        FCryptCtx.KeyStream.fill(0);
        // Position at BlockSize makes the first byte of the stream draw a fresh key-stream block.
        FCryptCtx.Position = TFCryptContext::BlockSize;
        FCryptCtx.Aes = std::move(aesCtx);
        FCryptCtx.Hmac = std::move(hmacCtx);
        verifier = Verifier{material[2 * keySize], material[2 * keySize + 1]};
    }
    // The key material is wiped on both the success and the failure path.
    OPENSSL_cleanse(material.data(), material.size());
    return verifier;
}

// Adds one to the 8-byte little-endian counter, carrying only while a byte wraps to zero; it runs
// before each block, so the first block enciphers counter 1.
void TCrypt::IncrementCounter() {
    for (int i = 0; i < 8; ++i)
        if (++FCryptCtx.Counter[i] != 0)
            break;
}

bool TCrypt::Transform(unsigned char* data, std::size_t length) {
    auto& ctx = FCryptCtx;
    if (!ctx.Aes)
        return false;
    constexpr int B = TFCryptContext::BlockSize;
    std::size_t i = 0;
    // First uses up the key-stream bytes left over from the previous call.
    while (i < length && ctx.Position < B)
        data[i++] ^= ctx.KeyStream[ctx.Position++];

    std::array<unsigned char, BatchBlocks * B> batch;
    // Example: 1100 bytes with no leftover make 68 full blocks, done as a batch of 64 and one of
    // 4, and a 12-byte tail.
    while (length - i >= B) {
        const std::size_t blocks = std::min<std::size_t>((length - i) / B, BatchBlocks);
        for (std::size_t b = 0; b < blocks; ++b) {
            IncrementCounter();
            std::copy(ctx.Counter.begin(), ctx.Counter.end(), batch.begin() + b * B);
        }
        int produced = 0;
        // Enciphering the counters in place turns the batch into key stream; a short output is
        // taken as failure.
        if (EVP_EncryptUpdate(ctx.Aes.get(), batch.data(), &produced, batch.data(),
                              static_cast<int>(blocks * B)) != 1 ||
            produced != static_cast<int>(blocks * B))
            return false;
        for (std::size_t j = 0; j < blocks * B; ++j)
            data[i + j] ^= batch[j];
        i += blocks * B;
    }

    // The tail's block is kept in KeyStream, and Position ends at the tail length, so the next
    // call carries on inside that block.
    if (i < length) {
        IncrementCounter();
        int produced = 0;
        if (EVP_EncryptUpdate(ctx.Aes.get(), ctx.KeyStream.data(), &produced, ctx.Counter.data(),
                              B) != 1 ||
            produced != B)
            return false;
        ctx.Position = 0;
        while (i < length)
            data[i++] ^= ctx.KeyStream[ctx.Position++];
    }
    return true;
}

bool TCrypt::Authenticate(const unsigned char* data, std::size_t length) {
    return FCryptCtx.Hmac && EVP_MAC_update(FCryptCtx.Hmac.get(), data, length) == 1;
}

std::optional<TCrypt::AuthCode> TCrypt::FinishAuthentication() {
    if (!FCryptCtx.Hmac)
        return std::nullopt;
    // SHA-1 gives 20 bytes, of which only the first TrailerSize are kept.
    unsigned char full[EVP_MAX_MD_SIZE];
    std::size_t fullSize = 0;
    const bool ok = EVP_MAC_final(FCryptCtx.Hmac.get(), full, &fullSize, sizeof full) == 1 &&
                    fullSize >= TrailerSize;
    // Dropped whatever the outcome, so later calls give nothing until SetupKeys starts a new
    // stream.
    FCryptCtx.Hmac.reset();
    if (!ok)
        return std::nullopt;
    AuthCode code;
    std::copy_n(full, TrailerSize, code.begin());
    return code;
}
