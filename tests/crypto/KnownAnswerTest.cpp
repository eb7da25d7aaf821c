// SPDX-License-Identifier: Apache-2.0

#include "CipherTestSupport.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

// Expected streams come from known_answers.sh in this folder, which uses only
// the OpenSSL command line (openssl kdf / enc -aes-*-ecb / mac) and a counter
// block 1, 2, 3... written little-endian.
namespace {

struct KnownAnswer {
    const char* pass;
    const char* saltHex;
    QByteArray plain;
    const char* streamHex;
};

const KnownAnswer KnownAnswers[] = {
    {"password", "0001020304050607", "The quick brown fox jumps over the lazy dog",
     "0001020304050607b51cb346ed83dd20714ae2c55f8c92e5011cc7a1f82b022aa12cbf7685ee7b07ef4e35bb59"
     "b14b493939915829cd5f0bfd78abae3fa442"},
    {"password", "0001020304050607", "", "0001020304050607b51cdfd9309efa0e4246b3e6"},
    {"0123456789abcdef0123456789ABCDEF", "101112131415161718191a1b", "abc",
     "101112131415161718191a1be4b485062157dd06b60a5c861df7e4"},
    {"0123456789abcdef0123456789ABCDEF0123456789abcdef", "202122232425262728292a2b2c2d2e2f",
     "0123456789ABCDEFGHIJ",
     "202122232425262728292a2b2c2d2e2f85f0939ad6d6490724ede737a45f8f70b18b4bd4920fcea9d9b10eef74"
     "8e471f"},
};

} // namespace

TEST(KnownAnswer, StreamsMatchAnIndependentComputationForEveryBufferSize) {
    // Buffers of 7 and 16 bytes cut the data across key-stream blocks, so the
    // position inside a block must survive between blocks.
    for (const KnownAnswer& k : KnownAnswers) {
        const QByteArray expected = QByteArray::fromHex(k.streamHex);
        for (std::uint32_t bufSize : {7u, 16u, WorkBufferSize}) {
            SCOPED_TRACE(testing::Message() << k.pass << " buffer " << bufSize);
            TEncryption cipher(k.pass, bufSize, FixedSalt(QByteArray::fromHex(k.saltHex)));
            EXPECT_EQ(Encipher(cipher, k.plain).value_or("failed").toHex(), expected.toHex());
            EXPECT_EQ(Decipher(k.pass, expected, bufSize).value_or("failed"), k.plain);
        }
    }
}

TEST(KnownAnswer, CounterCarriesIntoItsSecondByte) {
    // 4200 bytes need counter values past 255; the expected SHA-256 is of the
    // stream from known_answers.sh (data byte i = (7i + 3) mod 256).
    QByteArray plain(4200, Qt::Uninitialized);
    for (int i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    TEncryption cipher("password", WorkBufferSize,
                       FixedSalt(QByteArray::fromHex("a0a1a2a3a4a5a6a7")));
    const QByteArray stream = Encipher(cipher, plain).value_or("failed");
    EXPECT_EQ(QCryptographicHash::hash(stream, QCryptographicHash::Sha256).toHex(),
              "a97c06ca6a6d0d4b2ae757ed0393e67a017f0ac9e3e5b595d17772f96403a215");
}

TEST(KnownAnswer, BlocksOfAnyLengthFollowOneAnother) {
    const KnownAnswer& k = KnownAnswers[0];
    TEncryption cipher(k.pass, WorkBufferSize, FixedSalt(QByteArray::fromHex(k.saltHex)));
    QByteArray out;
    QBuffer dest(&out);
    dest.open(QIODevice::WriteOnly);
    ASSERT_TRUE(cipher.WriteHeader(&dest));
    QByteArray data = k.plain;
    qsizetype at = 0;
    for (int len : {1, 0, 14, 17, 11}) {
        ASSERT_TRUE(cipher.EncryptBlock(data.data() + at, len));
        at += len;
    }
    ASSERT_EQ(at, data.size());
    dest.write(data);
    ASSERT_TRUE(cipher.WriteTrailer(&dest));
    EXPECT_EQ(out.toHex(), QByteArray(k.streamHex));
}
