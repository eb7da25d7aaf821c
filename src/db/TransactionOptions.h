// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QStringList>

namespace db {

// How a transaction that the caller holds open is started.
struct TransactionOptions {
    // Snapshot of the database at the start; false: each statement sees what
    // others committed up to then.
    bool snapshot = true;
    // The engine keeps no undo log for the whole transaction: a large one
    // then takes no memory for it, and a rollback marks its rows dead instead
    // of undoing them one by one. Each statement still undoes itself.
    bool noAutoUndo = true;
    // Tables (as stored, upper case) reserved for this transaction's writes:
    // others may read them, none may write them while it runs, and a second
    // such reservation is refused at once.
    QStringList protectedWrite;
    // Reads only: the engine refuses every write made in it.
    bool readOnly = false;
};

} // namespace db
