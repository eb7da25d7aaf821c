// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QStringList>

namespace db {
class Connection;
}

namespace migration {

// Refuses a run (GuardError::unreadableText) before any write when a text
// the run would carry is in a character set the program cannot read or
// write as characters, on either side; the same set on both sides travels
// as it is. tables: the tables carried, each filling the target's columns
// from the source's of the same name; notes: the source's notes go into
// the charts' diaries too.
void checkTextCharacterSets(db::Connection& source, db::Connection& target,
                            const QStringList& tables, bool notes);

} // namespace migration
