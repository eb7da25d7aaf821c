// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QByteArray>

namespace db {
class Value;
}

namespace migration {

// Whether a diary's bytes end with tail. A diary still in its database is
// read piece by piece keeping only its last bytes, so a long one is never
// held whole.
bool diaryEndsWith(const db::Value& diary, const QByteArray& tail);

// Whether what is added to the diary starts on a line of its own as it is:
// the diary is empty or ends a line.
bool diaryEndsLine(const db::Value& diary);

} // namespace migration
