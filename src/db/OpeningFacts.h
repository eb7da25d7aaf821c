// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/LoginOrigin.h"

#include <QString>

namespace db {

// Which side of a run a database is; the remedy for a failed opening names
// the matching option or choice.
enum class DatabaseRole { Unknown, Source, Target };

// What was being opened when an attachment failed.
struct OpeningFacts {
    QString file;
    QString host; // empty: the embedded engine
    int port = 0; // 0: the server's usual one
    bool creating = false;
    DatabaseRole role = DatabaseRole::Unknown;
    QString user;
    LoginOrigin login;
};

} // namespace db
