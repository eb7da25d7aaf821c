#pragma once

#include <QString>

namespace db {

class ConnectionParams;

// A copy of a local database made by the engine itself, consistent even
// while other attachments (ours included) hold it open: a physical level-0
// backup restored as `copyPath`. The database is only read. Raises DbError
// when the engine cannot make it (no space, no access); `copyPath` is then
// removed.
void CopyDatabaseByEngine(const ConnectionParams& params, const QString& copyPath);

} // namespace db
