// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <memory>

#include <openssl/evp.h>

// Owning handles for the OpenSSL objects the cipher keeps.
struct OpenSslDeleter {
    // Overloads chosen by pointer type let one deleter serve all four handle types; unique_ptr
    // calls it only for non-null pointers.
    void operator()(EVP_CIPHER* p) const { EVP_CIPHER_free(p); }
    void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
    void operator()(EVP_MAC* p) const { EVP_MAC_free(p); }
    void operator()(EVP_MAC_CTX* p) const { EVP_MAC_CTX_free(p); }
};

using EvpCipherPtr = std::unique_ptr<EVP_CIPHER, OpenSslDeleter>;
using EvpCipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, OpenSslDeleter>;
using EvpMacPtr = std::unique_ptr<EVP_MAC, OpenSslDeleter>;
using EvpMacCtxPtr = std::unique_ptr<EVP_MAC_CTX, OpenSslDeleter>;
