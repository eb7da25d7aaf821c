// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/DatabaseIdentity.h"

#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

namespace migration {

// One database file of a run as the certificate names it: where it is, its
// size and SHA-256 when this machine can read it, and the engine's record of
// its identity. The engine writes its transaction counters into the file at
// every opening, so the hash holds for the file as it stood when taken.
struct DatabaseFileFacts {
    QString host; // empty for a file opened by the embedded engine
    QString path;
    qint64 size = -1;
    QString sha256;   // hex; empty when not read
    QString notRead;  // why not, for the operator
    QDateTime hashed; // when the hash was taken
    db::DatabaseIdentity identity;
};

// The file a connection names, hashed now when it is on this machine.
DatabaseFileFacts databaseFileFacts(const db::Connection& connection);

// The engine's identity added from a live connection; left empty on any
// failure, which must not cost the run its certificate.
void addIdentity(DatabaseFileFacts& facts, db::Connection& connection);

} // namespace migration
