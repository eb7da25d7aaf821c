// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QStringList>

namespace db {
class Connection;
}

namespace migration {

// The run's transaction policy: everything an import writes into its target,
// and everything it reads back from there, goes through one transaction
// that is committed once at the end or else rolled back, also when an error
// leaves. The tables named are reserved for it, so that a second import into
// the same target is refused (GuardError::Kind::TargetBusy) instead of
// writing beside it. A read-only target, or one in the engine's backup mode,
// is refused before anything is begun.
class RunTransaction {
public:
    RunTransaction(db::Connection& target, const QStringList& reservedTables);
    ~RunTransaction();
    RunTransaction(const RunTransaction&) = delete;
    RunTransaction& operator=(const RunTransaction&) = delete;

    void commit();
    void rollback() noexcept;
    bool active() const { return active_; }

private:
    db::Connection& target_;
    bool active_ = false;
};

} // namespace migration
