/*
 * Asks the engine for the database's backup state through the monitoring table and maps its number
 * onto BackupState.
 */
#include "db/BackupState.h"

#include "db/Query.h"

namespace db {

BackupState EngineBackupState(Connection& connection) {
    Query q(connection, QStringLiteral("select mon$backup_state from mon$database"));
    switch (q.firstInt()) {
    case 1:
        return BackupState::Stalled;
    case 2:
        return BackupState::Merge;
    default:
        return BackupState::Normal;
    }
}

} // namespace db
