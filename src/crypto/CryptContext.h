// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "crypto/OpenSslHandles.h"

#include <array>

// State of one enciphered stream, from its header to its trailer.
struct TFCryptContext {
    static constexpr int BlockSize = 16;

    // Little-endian block counter in the first 8 bytes; the rest stays zero.
    std::array<unsigned char, BlockSize> Counter{};
    std::array<unsigned char, BlockSize> KeyStream{};
    // AES in single-block (ECB) use: counter mode is built on top because the
    // counter runs little-endian, unlike OpenSSL's own CTR mode.
    EvpCipherCtxPtr Aes;
    // HMAC-SHA1 over the enciphered bytes; null once the code has been taken.
    EvpMacCtxPtr Hmac;
    // BlockSize means the next byte needs a fresh key-stream block.
    int Position = BlockSize;
    int PwdLength = 0;
    int Mode = 0;
};
