// SPDX-License-Identifier: Apache-2.0

#include "db/BackupState.h"

#include "db/Connection.h"
#include "db/ConnectionParams.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QFile>

namespace db {

BackupState EngineBackupState(Connection& connection) {
    try {
        Query q(connection, QStringLiteral("select mon$backup_state from mon$database"));
        switch (q.firstInt()) {
        case 1:
            return BackupState::Stalled;
        case 2:
            return BackupState::Merge;
        default:
            return BackupState::Normal;
        }
    } catch (const DbError& e) {
        // The monitoring tables cannot take a file name over 255 bytes, nor
        // one the connection's character set cannot hold.
        if (e.isLostLink())
            throw;
    }
    // Then a local file tells by what lies beside it; a server's cannot be
    // seen from here.
    const ConnectionParams params = ConnectionParams::parse(connection.params());
    if (params.host().isEmpty() &&
        QFile::exists(params.value(QStringLiteral("Database")).trimmed() +
                      QStringLiteral(".delta")))
        return BackupState::Stalled;
    return BackupState::Normal;
}

} // namespace db
