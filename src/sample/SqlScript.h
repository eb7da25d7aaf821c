// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <QStringList>

namespace sample {

// Splits an isql-style script into its statements. A statement ends with the
// current terminator (";" at first); a "SET TERM x y" statement changes it
// and is not returned. Terminators inside quotes and comments do not count;
// comments between statements are dropped. Text after the last terminator
// counts as a statement when it holds more than blanks and comments.
QStringList splitSqlScript(const QString& script);

} // namespace sample
