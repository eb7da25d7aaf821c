// SPDX-License-Identifier: Apache-2.0

#include "common/Windows1252.h"

#include <gtest/gtest.h>

// The sample texts reach the source's NONE databases as these bytes.
TEST(SampleText, AccentsEuroDashesAndMissingCharacters) {
    EXPECT_EQ(Windows1252::Encode(QString::fromUtf8("Forlì à € – Œ")),
              QByteArray("Forl\xEC \xE0 \x80 \x96 \x8C"));
    EXPECT_EQ(Windows1252::Encode(QString::fromUtf8("Ω")), QByteArray("?"));
}
