// SPDX-License-Identifier: Apache-2.0

#include "common/Windows1252.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// The C library's own CP1252 converter, as an independent table.
std::optional<char16_t> LibcDecode(unsigned char byte) {
    // Converts one byte to UTF-16LE with iconv. It gives nothing when the converter cannot be
    // opened, when the byte is refused, or when the output is not exactly one two-byte unit.
    iconv_t cd = iconv_open("UTF-16LE", "CP1252");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || sizeof out - outLeft != 2)
        return std::nullopt;
    // Joins the two little-endian output bytes into one unit.
    return static_cast<char16_t>(out[0] | out[1] << 8);
}

} // namespace

TEST(Windows1252, MatchesTheCodePageAndMapsUndefinedBytesToThemselves) {
    // These bytes are unassigned in the code page, and iconv refuses them. Their expected
    // character is therefore the byte's own value, for example 0x81 as U+0081.
    const unsigned char undefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const bool isUndefined =
            std::find(std::begin(undefined), std::end(undefined), byte) != std::end(undefined);
        const auto expected = isUndefined ? std::optional<char16_t>(byte) : LibcDecode(byte);
        ASSERT_TRUE(expected) << "no reference for byte " << b;
        EXPECT_EQ(Windows1252::CharOf(byte), *expected) << "byte " << b;
        // ByteOf must undo CharOf for every byte, which makes the mapping one-to-one over all 256
        // bytes.
        EXPECT_EQ(Windows1252::ByteOf(*expected), byte) << "byte " << b;
    }
    // U+0080 and U+009F are not among the five unassigned bytes. Their bytes decode to other
    // characters, so the reverse map must refuse them.
    for (char16_t outside : {u'\u0100', u'\u20AD', u'\u0080', u'\u009F', u'\uFFFF'})
        EXPECT_FALSE(Windows1252::ByteOf(outside)) << int(outside);
}

TEST(Windows1252, EveryByteSequenceSurvivesTextAndBack) {
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    // Relies on unassigned bytes mapping to themselves, so that Decode loses no byte.
    EXPECT_EQ(Windows1252::Encode(Windows1252::Decode(all)), all);
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeSimilarOnes) {
    struct Case {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {u"Perché città €"_qs, "Perch\xE9 citt\xE0 \x80"},
        {u"Œuvre – “ok”"_qs, "\x8Cuvre \x96 \x93ok\x94"},
        {u"Dvořák"_qs, "Dvor\xE1k"}, // r with caron: base letter
        {u"Şişli"_qs, "Sisli"},      // cedilla the code page lacks
        {u"ǖ"_qs, "\xFC"},           // keeps the diaeresis it can show
        {u"Ａ"_qs, "A"},             // fullwidth form
        {u"Łódź"_qs, "?\xF3\x64z"},  // no decomposition for Ł
        {u"ж😀x"_qs, "??x"},          // one ? per character, not per code unit
    };
    // Compares hex with spaces between bytes, so a failure shows which byte differs.
    for (const Case& c : cases)
        EXPECT_EQ(Windows1252::Encode(c.text).toHex(' '), c.bytes.toHex(' '))
            << c.text.toStdString();
}
