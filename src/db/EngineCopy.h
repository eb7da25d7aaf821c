// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <functional>

namespace db {

class ConnectionParams;

// A copy of a local database made by the engine itself, consistent even
// while other attachments (ours included) hold it open: the engine's logical
// backup, read like any reader without garbage collection, restored as
// `copyPath` (through a scratch file beside it). The database is only read: no backup mode,
// no file beside it, no line in its backup history, whenever the process
// dies. Raises DbError when the engine cannot make it (no space, no access);
// when `stopped` answers true during the backup or the restore, the copy is
// cut within a second and DbError says it was cancelled. `copyPath` is then
// removed.
void CopyDatabaseByEngine(const ConnectionParams& params, const QString& copyPath,
                          const std::function<bool()>& stopped = {});

} // namespace db
