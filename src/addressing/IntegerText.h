// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

// Reads a whole text as a signed 32-bit integer: optional leading spaces, one
// sign, then decimal digits, or hexadecimal digits after "0x"/"0X" (and after
// "$" when allowDollarHex). Decimals must fit in 32 bits; up to eight
// hexadecimal digits are taken as the 32-bit pattern (0xFFFFFFFF is -1).
// Anything else, including trailing characters, gives no value.
std::optional<std::int32_t> ParseInt32(QStringView text, bool allowDollarHex);
