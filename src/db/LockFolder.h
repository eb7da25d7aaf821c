// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

namespace db {

// What the choice of the embedded engine's lock folder reads, given apart so
// that the rule can be tried with any of them.
struct LockFolderPlaces {
    QString given;     // FIREBIRD_LOCK as the program found it
    QString runtime;   // XDG_RUNTIME_DIR
    QString temporary; // the temporary folder
    unsigned uid = 0;  // the account's user id
};

// Where an account's embedded engine keeps its lock files. The engine's own
// default is one folder for the whole machine, which belongs to whichever
// account used it first and keeps every other out.
struct LockFolder {
    QString path;
    bool given = false; // FIREBIRD_LOCK named it: used as it is, not made
    // Why the account's own folder may not be used, with the remedy; the
    // embedded engine is then not started. Empty when it may.
    QString refusal;
};

// FIREBIRD_LOCK when given; else XDG_RUNTIME_DIR/QVImpKardelo/firebird-lock
// when the runtime folder is the account's; else qvimpkardelo-UID in the
// temporary folder. A folder of ours is made with mode 0700 and must be a
// folder, not a link, owned by the account: another account's copy, made
// there before, could read or plant the engine's lock files.
LockFolder chooseLockFolder(const LockFolderPlaces& places);

// This process's environment and account.
LockFolderPlaces lockFolderPlaces();

// This process's, in force from the data layer's first use of the engine's
// client on. FIREBIRD_LOCK stays as the program found it, so that a child
// run as another account chooses its own.
const LockFolder& embeddedLockFolder();

} // namespace db
