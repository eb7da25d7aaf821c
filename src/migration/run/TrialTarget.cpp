#include "migration/run/TrialTarget.h"

#include "db/Connection.h"
#include "db/ConnectionParams.h"
#include "db/DbError.h"
#include "db/EngineCopy.h"

namespace migration {

bool TrialTarget::canCopy(const db::Connection& target) {
    return db::ConnectionParams::parse(target.params()).host().isEmpty();
}

TrialTarget::TrialTarget(db::Connection& target)
    : target_(target), params_(target.params()), wasConnected_(target.connected()),
      copy_(folder_.filePath(QStringLiteral("trial.fdb"))) {
    if (!folder_.isValid())
        throw db::DbError(folder_.errorString());
    db::ConnectionParams params = db::ConnectionParams::parse(params_);
    db::CopyDatabaseByEngine(params, copy_);
    params.set(QStringLiteral("Database"), copy_);
    target_.disconnect();
    target_.setParams(params.toText());
    try {
        target_.connect();
    } catch (...) {
        target_.setParams(params_);
        if (wasConnected_)
            target_.connect();
        throw;
    }
}

TrialTarget::~TrialTarget() {
    target_.disconnect();
    target_.setParams(params_);
    if (!wasConnected_)
        return;
    try {
        target_.connect();
    } catch (const db::DbError&) {
        // The target was open a moment ago; whoever uses it next opens it
        // again and meets the reason then.
    }
}

} // namespace migration
