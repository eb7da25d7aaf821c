// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QByteArray>
#include <optional>

class QIODevice;

// SHA-256 of what is left to read on an open device; none when a read fails.
// OpenSSL's digest uses the processor's own SHA instructions where it has
// them: a database file of hundreds of megabytes hashes in a fraction of
// the time a portable digest takes.
std::optional<QByteArray> fileSha256(QIODevice& device);
