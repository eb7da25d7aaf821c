// SPDX-License-Identifier: Apache-2.0

#include "CipherTestSupport.h"

#include <QTemporaryFile>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

// Phrases under 32 bytes give mode 1, 32 to 47 bytes give mode 2, and 48 or more give mode 3. The
// header grows four bytes per mode (10, 14, 18), while the trailer stays 10 bytes.
TEST(StreamCipher, KeyModeFollowsPassPhraseLength) {
    struct Case {
        int length, mode, headerSize;
    } cases[] = {{0, 1, 10}, {31, 1, 10}, {32, 2, 14}, {47, 2, 14}, {48, 3, 18}, {128, 3, 18}};
    for (const Case& c : cases) {
        TEncryption cipher(QByteArray(c.length, 'p'), WorkBufferSize);
        EXPECT_EQ(cipher.KeyMode(), c.mode) << c.length;
        EXPECT_EQ(cipher.GetHeaderSize(), c.headerSize) << c.length;
        EXPECT_EQ(cipher.GetTrailerSize(), 10) << c.length;
    }
}

TEST(StreamCipher, EmptySourceGivesHeaderAndTrailerOnly) {
    // 20 bytes are the 10-byte header for a short phrase plus the 10-byte trailer, with no data
    // between.
    const auto stream = Encipher("secret", {});
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->size(), 20);
    const auto plain = Decipher("secret", *stream);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->isEmpty());
}

TEST(StreamCipher, RoundTripsAcrossBlockAndBufferBoundaries) {
    // The sizes sit on both sides of the 16-byte block and the 262144-byte buffer. The last one is
    // a multiple of neither.
    const qsizetype sizes[] = {
        0, 1, 15, 16, 17, 262143, 262144, 262145, 524288, 524289, 3 * 1024 * 1024 + 5};
    // One phrase per key mode: 2, 40 and 64 bytes.
    const QByteArray passes[] = {"pw", QByteArray(40, 'x'), QByteArray(64, 'y')};
    for (qsizetype size : sizes) {
        const QByteArray plain = PatternBytes(size, static_cast<unsigned>(size));
        for (const QByteArray& pass : passes) {
            SCOPED_TRACE(testing::Message() << "size " << size << " pass length " << pass.size());
            TEncryption cipher(pass, WorkBufferSize);
            const auto stream = Encipher(cipher, plain);
            ASSERT_TRUE(stream);
            // The data keeps its length between the header and the 10-byte trailer.
            EXPECT_EQ(stream->size(), size + cipher.GetHeaderSize() + 10);
            if (size > 0) {
                // A rough check that the data is enciphered and not copied through.
                EXPECT_NE(stream->mid(cipher.GetHeaderSize(), 64), plain.left(64));
            }
            EXPECT_EQ(Decipher(pass, *stream), plain);
        }
    }
}

TEST(StreamCipher, FreshSaltForEveryStream) {
    TEncryption cipher("pw", WorkBufferSize);
    const auto first = Encipher(cipher, "same text");
    const auto second = Encipher(cipher, "same text");
    ASSERT_TRUE(first && second);
    // For a short phrase the first eight bytes are the salt, so equal prefixes would mean a
    // repeated salt.
    EXPECT_NE(first->left(8), second->left(8));
    EXPECT_NE(*first, *second);
    EXPECT_EQ(Decipher(cipher, *first), "same text");
    EXPECT_EQ(Decipher(cipher, *second), "same text");
}

// For 100 bytes under "pw", the salt is at 0-7, the verifier at 8-9, the data at 10-109 and the
// code at 110-119.
TEST(StreamCipher, ChangedMissingOrAddedBytesFailTheCheck) {
    const QByteArray plain = PatternBytes(100);
    const QByteArray sound = *Encipher("pw", plain);
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> change;
    } cases[] = {
        {"salt", [](QByteArray& s) { s[0] = static_cast<char>(s[0] ^ 0x01); }},
        {"verifier", [](QByteArray& s) { s[9] = static_cast<char>(s[9] ^ 0x80); }},
        {"first data byte", [](QByteArray& s) { s[10] = static_cast<char>(s[10] ^ 0x01); }},
        {"last data byte", [](QByteArray& s) { s[109] = static_cast<char>(s[109] ^ 0x40); }},
        {"code", [](QByteArray& s) { s[119] = static_cast<char>(s[119] ^ 0x01); }},
        {"data byte removed", [](QByteArray& s) { s.remove(50, 1); }},
        {"last byte removed", [](QByteArray& s) { s.chop(1); }},
        {"byte added inside", [](QByteArray& s) { s.insert(50, 'x'); }},
        {"byte added at the end", [](QByteArray& s) { s.append('x'); }},
        {"header only", [](QByteArray& s) { s.truncate(10); }},
        {"shorter than header", [](QByteArray& s) { s.truncate(5); }},
    };
    for (const Case& c : cases) {
        QByteArray stream = sound;
        c.change(stream);
        EXPECT_FALSE(Decipher("pw", stream)) << c.what;
        QBuffer source(&stream);
        source.open(QIODevice::ReadOnly);
        TEncryption verifier("pw", WorkBufferSize);
        // Verifying alone, with no destination, must reject the same altered streams.
        EXPECT_FALSE(verifier.DecryptStream(&source, nullptr, stream.size())) << c.what;
    }
}

TEST(StreamCipher, WrongPassPhraseFails) {
    const QByteArray stream = *Encipher("correct horse", PatternBytes(1000));
    for (const QByteArray& wrong : {QByteArray("correct horsf"), QByteArray("Correct horse"),
                                    QByteArray(""), QByteArray("correct horse ")}) {
        TEncryption cipher(wrong, WorkBufferSize);
        QByteArray copy = stream;
        QBuffer source(&copy);
        source.open(QIODevice::ReadOnly);
        // A wrong phrase is already refused when the header is read, before any data.
        EXPECT_FALSE(cipher.ReadHeader(&source)) << wrong.constData();
        EXPECT_FALSE(Decipher(wrong, stream)) << wrong.constData();
    }
}

TEST(StreamCipher, VerifiesWithoutDestination) {
    QByteArray stream = *Encipher("pw", PatternBytes(300000));
    QBuffer source(&stream);
    source.open(QIODevice::ReadOnly);
    TEncryption cipher("pw", WorkBufferSize);
    // A null destination checks the stream without writing anything, and the source must still be
    // read to its end.
    EXPECT_TRUE(cipher.DecryptStream(&source, nullptr, stream.size()));
    EXPECT_TRUE(source.atEnd());
}

TEST(StreamCipher, PassPhraseLimitIs128Bytes) {
    for (int length : {128, 129}) {
        const QByteArray pass(length, 'k');
        // Phrases up to 128 bytes are allowed. At 129 bytes both WriteHeader and ReadHeader must
        // give false.
        const bool allowed = length <= 128;
        TEncryption cipher(pass, WorkBufferSize);
        QByteArray out;
        QBuffer dest(&out);
        dest.open(QIODevice::WriteOnly);
        EXPECT_EQ(cipher.WriteHeader(&dest), allowed) << length;
        EXPECT_EQ(Encipher(pass, "data").has_value(), allowed) << length;

        // A stream made under the first 128 bytes cannot be read either.
        QByteArray stream = *Encipher(pass.left(128), "data");
        QBuffer source(&stream);
        source.open(QIODevice::ReadOnly);
        EXPECT_EQ(cipher.ReadHeader(&source), allowed) << length;
        EXPECT_EQ(Decipher(pass, stream).has_value(), allowed) << length;
    }
}

TEST(StreamCipher, StreamFailuresGiveFalse) {
    QByteArray stream = *Encipher("pw", PatternBytes(50));
    struct Case {
        const char* what;
        std::function<bool(TEncryption&)> run;
    } cases[] = {
        {"length beyond the source",
         [&](TEncryption& c) {
             QBuffer source(&stream);
             source.open(QIODevice::ReadOnly);
             // Asks for one byte more than the source holds.
             return c.DecryptStream(&source, nullptr, stream.size() + 1);
         }},
        {"destination not writable",
         [&](TEncryption& c) {
             QByteArray plain = "data", out;
             QBuffer source(&plain), dest(&out);
             source.open(QIODevice::ReadOnly);
             dest.open(QIODevice::ReadOnly);
             return c.EncryptStream(&source, &dest);
         }},
        {"source not open",
         [&](TEncryption& c) {
             QByteArray plain = "data", out;
             QBuffer source(&plain), dest(&out);
             dest.open(QIODevice::WriteOnly);
             return c.EncryptStream(&source, &dest);
         }},
        {"decipher destination not writable",
         [&](TEncryption& c) {
             // dest is never opened, so it cannot be written.
             QByteArray out;
             QBuffer source(&stream), dest(&out);
             source.open(QIODevice::ReadOnly);
             return c.DecryptStream(&source, &dest, stream.size());
         }},
        {"progress handler throws",
         [&](TEncryption& c) {
             // A throwing progress handler must end as a false result, not as an escaping
             // exception.
             c.SetOnProgress(
                 [](const void*, TFileAction, std::int64_t) { throw std::runtime_error("stop"); });
             return Encipher(c, "data").has_value() || Decipher(c, stream).has_value();
         }},
        {"block before any header",
         [&](TEncryption& c) {
             char data[4] = {};
             // Blocks, like trailers, need a header written or read first.
             return c.EncryptBlock(data, 4) || c.DecryptBlock(data, 4);
         }},
        {"trailer before any header",
         [&](TEncryption& c) {
             QByteArray out;
             QBuffer dest(&out);
             dest.open(QIODevice::WriteOnly);
             return c.WriteTrailer(&dest);
         }},
        {"no work buffer",
         [&](TEncryption&) {
             // A work buffer of zero bytes.
             TEncryption c("pw", 0);
             return Encipher(c, "data").has_value() || Decipher(c, stream).has_value();
         }},
        {"salt source fails",
         [&](TEncryption&) {
             // The salt source refuses, so no header can be written.
             TEncryption c("pw", WorkBufferSize, [](unsigned char*, std::size_t) { return false; });
             return Encipher(c, "data").has_value();
         }},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh cipher. Cases that build their own cipher ignore it.
        TEncryption cipher("pw", WorkBufferSize);
        bool result = true;
        // If run throws, result keeps its initial true, so EXPECT_FALSE fails as well.
        EXPECT_NO_THROW(result = c.run(cipher)) << c.what;
        EXPECT_FALSE(result) << c.what;
    }
}

TEST(StreamCipher, ReadsAndWritesAtCurrentPositions) {
    // Two streams back to back after a prefix, each with its own header.
    QByteArray joined = "PREFIX";
    QBuffer dest(&joined);
    dest.open(QIODevice::ReadWrite);
    // Writing starts after the six-byte prefix, so the cipher must write at the current position,
    // not at the start.
    dest.seek(joined.size());
    // A 16-byte buffer makes each stream span several buffer fills.
    TEncryption cipher("pw", 16);
    QByteArray first = "first stream", second = PatternBytes(40);
    QBuffer firstSource(&first), secondSource(&second);
    firstSource.open(QIODevice::ReadOnly);
    secondSource.open(QIODevice::ReadOnly);
    ASSERT_TRUE(cipher.EncryptStream(&firstSource, &dest));
    ASSERT_TRUE(cipher.EncryptStream(&secondSource, &dest));
    // 6 prefix bytes, then 12 + 20 and 40 + 20 bytes for the two streams, 98 bytes in all.
    ASSERT_EQ(joined.size(), 6 + (12 + 20) + (40 + 20));
    EXPECT_TRUE(joined.startsWith("PREFIX"));

    QBuffer source(&joined);
    source.open(QIODevice::ReadOnly);
    // Skips the prefix. Each DecryptStream must read exactly its given length, leaving the source
    // at the start of the second stream.
    source.seek(6);
    QByteArray plain = "KEEP";
    QBuffer out(&plain);
    out.open(QIODevice::ReadWrite);
    // Output goes after "KEEP", which must survive.
    out.seek(4);
    TEncryption reader("pw", 16);
    ASSERT_TRUE(reader.DecryptStream(&source, &out, 12 + 20));
    ASSERT_TRUE(reader.DecryptStream(&source, &out, 40 + 20));
    // "KEEP" must be followed by both texts in order.
    EXPECT_EQ(plain, "KEEPfirst stream" + second);
}

TEST(StreamCipher, EnciphersFilesOnDisk) {
    const QByteArray plain = PatternBytes(2 * 1024 * 1024 + 77);
    QTemporaryFile clear, enciphered, deciphered;
    ASSERT_TRUE(clear.open() && enciphered.open() && deciphered.open());
    clear.write(plain);
    // Rewinds, since writing left the file position at the end.
    clear.seek(0);
    TEncryption cipher("disk pass", WorkBufferSize);
    ASSERT_TRUE(cipher.EncryptStream(&clear, &enciphered));
    // "disk pass" has 9 bytes, so its 10-byte header and the 10-byte trailer add 20.
    ASSERT_EQ(enciphered.size(), plain.size() + 20);
    enciphered.seek(0);
    ASSERT_TRUE(cipher.DecryptStream(&enciphered, &deciphered, enciphered.size()));
    deciphered.seek(0);
    EXPECT_EQ(deciphered.readAll(), plain);
}

// Enciphering reports a running total after each buffer and the total again at the end. With a
// 16-byte buffer, 20 bytes give 16 then 20, 16 bytes give 16 twice, and empty data gives only 0.
// Deciphering first reports acCopy with the negated stream length, such as -(40 + 20). It then
// reports each buffer's own count, such as 16, 16, 8.
TEST(StreamCipher, ReportsProgress) {
    using Event = std::pair<TFileAction, std::int64_t>;
    constexpr auto E = TFileAction::acEncrypt, D = TFileAction::acDecrypt, C = TFileAction::acCopy;
    struct Case {
        std::uint32_t bufSize;
        qsizetype size;
        std::vector<Event> encrypt, decrypt;
    } cases[] = {
        {16, 0, {{E, 0}}, {{C, -20}, {D, 0}}},
        {16, 16, {{E, 16}, {E, 16}}, {{C, -36}, {D, 16}}},
        {16, 20, {{E, 16}, {E, 20}}, {{C, -40}, {D, 16}, {D, 4}}},
        {16, 40, {{E, 16}, {E, 32}, {E, 40}}, {{C, -60}, {D, 16}, {D, 16}, {D, 8}}},
        {WorkBufferSize,
         WorkBufferSize,
         {{E, WorkBufferSize}, {E, WorkBufferSize}},
         {{C, -(std::int64_t{WorkBufferSize} + 20)}, {D, WorkBufferSize}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buffer " << c.bufSize << " size " << c.size);
        TEncryption cipher("pw", c.bufSize);
        std::vector<Event> events;
        bool senderIsCipher = true;
        cipher.SetOnProgress([&](const void* sender, TFileAction action, std::int64_t count) {
            // Every callback must name this cipher as its sender.
            senderIsCipher = senderIsCipher && sender == &cipher;
            events.emplace_back(action, count);
        });
        const auto stream = Encipher(cipher, PatternBytes(c.size));
        ASSERT_TRUE(stream);
        EXPECT_EQ(events, c.encrypt);
        events.clear();
        ASSERT_TRUE(Decipher(cipher, *stream));
        EXPECT_EQ(events, c.decrypt);
        EXPECT_TRUE(senderIsCipher);
    }
}
