// SPDX-License-Identifier: Apache-2.0

#include "migration/guards/RunTransaction.h"

#include "db/ActiveTransactions.h"
#include "db/BackupState.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/OtherWriters.h"
#include "migration/guards/GuardError.h"

namespace migration {

namespace {

bool isLockConflict(const db::DbError& e) {
    return e.is(db::Fault::LockConflict) || e.is(db::Fault::Deadlock) ||
           e.is(db::Fault::LockTimeout);
}

} // namespace

RunTransaction::RunTransaction(db::Connection& target, const QStringList& reservedTables)
    : target_(target) {
    // The engine starts a writing transaction on a read-only database and
    // refuses only its first write: asked first, nothing is begun.
    if (db::IsReadOnlyDatabase(target_))
        throw GuardError::targetReadOnly(target_.param(QStringLiteral("Database")));
    // Never into a side file: a target in backup mode holds none of what a
    // run wrote until the backup ends, and copied alone it does not open.
    if (db::EngineBackupState(target_) != db::BackupState::Normal)
        throw GuardError::targetInBackupMode(target_.param(QStringLiteral("Database")));
    db::TransactionOptions options;
    options.snapshot = true;
    options.noAutoUndo = true;
    options.protectedWrite = reservedTables;
    try {
        target_.beginTransaction(options);
    } catch (const db::DbError& e) {
        if (isLockConflict(e)) {
            QList<diagnosis::Holder> holders;
            for (const db::OtherWriter& w : db::OtherWriters(target_))
                holders.append({w.process, w.host, w.pid});
            throw GuardError::targetBusy(e, holders);
        }
        throw;
    }
    active_ = true;
}

RunTransaction::~RunTransaction() {
    rollback();
}

void RunTransaction::commit() {
    if (!active_)
        return;
    active_ = false;
    target_.commitTransaction();
}

void RunTransaction::rollback() noexcept {
    if (!active_)
        return;
    active_ = false;
    target_.rollbackTransaction();
}

} // namespace migration
