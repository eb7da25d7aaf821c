// SPDX-License-Identifier: Apache-2.0

#include "crypto/FileSha256.h"

#include <QIODevice>
#include <memory>
#include <openssl/evp.h>
#include <vector>

std::optional<QByteArray> fileSha256(QIODevice& device) {
    // The digest context is freed on every return path.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                      &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    // Read in 64 KiB pieces, so memory stays small whatever the file's size.
    std::vector<char> buffer(64 << 10);
    for (;;) {
        const qint64 n = device.read(buffer.data(), static_cast<qint64>(buffer.size()));
        if (n < 0)
            return std::nullopt;
        // A read of 0 is taken as the end of the data.
        if (n == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(n)) != 1)
            return std::nullopt;
    }
    // The buffer is sized for any digest and then trimmed to the length given, 32 bytes for
    // SHA-256.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(digest.data()), &length) !=
        1)
        return std::nullopt;
    digest.resize(static_cast<qsizetype>(length));
    return digest;
}
