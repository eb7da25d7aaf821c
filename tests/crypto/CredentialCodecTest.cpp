// SPDX-License-Identifier: Apache-2.0

#include "addressing/CredentialCodec.h"
#include "common/Windows1252.h"

#include "CipherTestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The stored form written out by hand from an enciphered stream.
QString HexOfStream(const QByteArray& stream) {
    // Decodes each byte as Windows-1252 and writes its UTF-16 unit as four hex digits, low byte
    // first. For example, byte 0x41 gives "4100", and byte 0x80 (U+20AC) gives "AC20".
    QString hex;
    for (char byte : stream) {
        const char16_t unit = Windows1252::CharOf(static_cast<unsigned char>(byte));
        hex += QString::asprintf("%02X%02X", unit & 0xFF, unit >> 8);
    }
    return hex;
}

} // namespace

TEST(CredentialCodec, StoredFormIsFourDigitsPerEncipheredByte) {
    const QString stored = EncryptCredential("admin");
    // The five text bytes plus 20 bytes of header and trailer make 25 bytes, at four digits each.
    ASSERT_EQ(stored.size(), 100);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{100}$").match(stored).hasMatch())
        << stored.toStdString();

    // Undo the two outer layers by hand and decipher with the built-in phrase.
    QByteArray stream;
    for (int i = 0; i < stored.size(); i += 4) {
        // Rebuilds each unit from its two hex pairs, low byte first, which reverses HexOfStream.
        const char16_t unit = static_cast<char16_t>(stored.mid(i, 2).toUInt(nullptr, 16) |
                                                    stored.mid(i + 2, 2).toUInt(nullptr, 16) << 8);
        const auto byte = Windows1252::ByteOf(unit);
        ASSERT_TRUE(byte) << stored.mid(i, 4).toStdString();
        // The high pair is "00" exactly when the unit lies in the one-byte range.
        EXPECT_EQ(stored.mid(i + 2, 2) == "00", unit <= 0xFF) << stored.mid(i, 4).toStdString();
        stream.append(static_cast<char>(*byte));
    }
    EXPECT_EQ(Decipher(QV_CREDENTIAL_PASSPHRASE, stream), "admin");
}

TEST(CredentialCodec, RoundTrips) {
    struct Case {
        QString text, back;
    } cases[] = {
        {"admin", "admin"},
        {u"Perché però: città è già più"_qs, u"Perché però: città è già più"_qs},
        {u"€ 12,50 — “Š”"_qs, u"€ 12,50 — “Š”"_qs},
        {u"Łódź ǖ"_qs, u"?ódz ü"_qs},
        {"x", "x"},
        {QString(500, u'p'), QString(500, u'p')},
    };
    // Characters the code page lacks come back as the characters Encode chose for them: Ł as ?, ź
    // as z, ǖ as ü.
    for (const Case& c : cases) {
        const QString stored = EncryptCredential(c.text);
        // The stored form is four digits per encoded byte plus 80 digits for the 20 header and
        // trailer bytes. For example, "admin" gives 4*5+80 = 100.
        EXPECT_EQ(stored.size(), 4 * Windows1252::Encode(c.text).size() + 80)
            << c.text.toStdString();
        EXPECT_EQ(DecryptCredential(stored), c.back) << c.text.toStdString();
        // Lower-case hex digits must decode as well.
        EXPECT_EQ(DecryptCredential(stored.toLower()), c.back) << c.text.toStdString();
    }
}

TEST(CredentialCodec, EveryEncryptionDrawsAFreshSalt) {
    const QString first = EncryptCredential("s3cret!");
    const QString second = EncryptCredential("s3cret!");
    EXPECT_NE(first, second);
    EXPECT_EQ(DecryptCredential(first), "s3cret!");
    EXPECT_EQ(DecryptCredential(second), "s3cret!");
}

TEST(CredentialCodec, AnyChangedDigitGivesEmptyText) {
    const QString stored = EncryptCredential("admin");
    const QString digits = "0123456789ABCDEF";
    for (int i = 0; i < stored.size(); ++i) {
        QString changed = stored;
        // Steps the digit to the next hex digit, wrapping F (index 15) to 0, so every position
        // really changes.
        changed[i] = digits[(digits.indexOf(stored[i]) + 1) % 16];
        // A failed check yields an empty QString rather than garbled text.
        EXPECT_EQ(DecryptCredential(changed), QString()) << "digit " << i;
    }
}

TEST(CredentialCodec, MalformedValuesGiveEmptyText) {
    const QString stored = EncryptCredential("admin");
    // A sound stream made under a different phrase, turned into stored form by HexOfStream, so
    // that only the phrase is wrong.
    QByteArray otherPhrase = *Encipher("another1", "admin");
    struct Case {
        const char* what;
        QString value;
    } cases[] = {
        {"empty", ""},
        {"bad pair", stored.left(40) + "G1" + stored.mid(42)},
        {"bad pair at the end", stored + "zz00"},
        {"extra digit", stored + "0"},
        {"extra group", stored + "4100"},
        {"group missing", stored.left(stored.size() - 4)},
        {"half a value", stored.left(48)},
        {"other pass phrase", HexOfStream(otherPhrase)},
        {"space inside", stored.left(20) + " " + stored.mid(21)},
    };
    // The cases cover non-hex pairs, digit counts that are not a multiple of four, truncation and
    // a space. Each must give empty text.
    for (const Case& c : cases)
        EXPECT_EQ(DecryptCredential(c.value), QString()) << c.what;
    // The hand-made form itself is sound under the built-in phrase.
    EXPECT_EQ(DecryptCredential(HexOfStream(*Encipher(QV_CREDENTIAL_PASSPHRASE, "admin"))),
              "admin");
}

TEST(CredentialCodec, EmptyTextStaysEmpty) {
    // Empty input gives empty stored text, not 80 digits of header and trailer.
    EXPECT_EQ(EncryptCredential(""), QString());
}
