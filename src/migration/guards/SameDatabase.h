// SPDX-License-Identifier: Apache-2.0

#pragma once

namespace db {
class Connection;
}

namespace migration {

// Whether two connections reach one database, by the engine's word: a
// transaction b starts is running in a's database, and is no longer once it
// ends. Paths cannot tell (hard links, two names of one server, aliases),
// and a file name of any length will do. Connects both.
bool SameDatabase(db::Connection& a, db::Connection& b);

} // namespace migration
