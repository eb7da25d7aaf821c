// SPDX-License-Identifier: Apache-2.0

#include "migration/run/SourceSnapshot.h"

#include "db/Connection.h"

namespace migration {

SourceSnapshot::SourceSnapshot(db::Connection& source) : source_(source) {
    db::TransactionOptions options;
    options.snapshot = true;
    options.noAutoUndo = false;
    options.readOnly = true;
    source_.beginTransaction(options);
}

SourceSnapshot::~SourceSnapshot() {
    // Nothing was written in it: undoing it ends it as well as a commit.
    source_.rollbackTransaction();
}

} // namespace migration
