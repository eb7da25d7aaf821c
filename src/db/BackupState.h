// SPDX-License-Identifier: Apache-2.0

#pragma once

namespace db {

class Connection;

// The engine's backup mode of a database: while it is not Normal, writes go
// to a file beside the database (its `.delta`) instead of the database
// itself, until the backup is ended with "ALTER DATABASE END BACKUP".
enum class BackupState { Normal = 0, Stalled = 1, Merge = 2 };

BackupState EngineBackupState(Connection& connection);

} // namespace db
