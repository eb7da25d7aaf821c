#include "sample/Windows1252.h"

#include <gtest/gtest.h>

TEST(Windows1252, AccentsEuroDashesAndMissingCharacters) {
    EXPECT_EQ(sample::toWindows1252(QString::fromUtf8("Forlì à € – Œ")),
              QByteArray("Forl\xEC \xE0 \x80 \x96 \x8C"));
    // Outside the code page, including a code point its gaps would match.
    EXPECT_EQ(sample::toWindows1252(QString::fromUtf8("Ω\u0081")), QByteArray("??"));
}
