// SPDX-License-Identifier: Apache-2.0

#include "crypto/FileSha256.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Digests from the standard's examples; the long input crosses the
// digest's read buffer, so that a piece lost or read twice shows.
TEST(FileSha256, KnownDigests) {
    const struct {
        QByteArray input;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {QByteArray(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {QByteArray(3000000, 'a'),
         "2a152c894398719c0570f83fac34ac03a0f6e8e474b995c2403aa5434f7b9dd4"},
    };
    for (const auto& c : cases) {
        QBuffer device;
        device.setData(c.input);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        const std::optional<QByteArray> digest = fileSha256(device);
        ASSERT_TRUE(digest);
        EXPECT_EQ(digest->toHex(), QByteArray(c.hex)) << c.input.size() << " bytes";
    }
}

TEST(FileSha256, UnreadableDeviceGivesNone) {
    QBuffer device; // never opened: every read fails
    EXPECT_FALSE(fileSha256(device));
}

} // namespace
