// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

// Stored form of a cloud credential in config.ini: the text's Windows-1252
// bytes enciphered under the built-in pass phrase, each enciphered byte taken
// as its Windows-1252 character and written as four upper-case hex digits of
// that UTF-16 code unit, low byte first (byte 0x41 gives "4100", 0x80 "AC20").
// n bytes of text give 4n + 80 digits.

// Empty text for empty input. Every call draws a fresh salt.
QString EncryptCredential(const QString& text);

// Accepts digits of either case. Empty text for empty input and for any value
// that is not a whole, untouched stored form under the same pass phrase.
QString DecryptCredential(const QString& stored);
