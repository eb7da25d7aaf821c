#pragma once

namespace db {
class Connection;
}

namespace migration {

// Whether two connected connections reach one database, by the engine's
// word: the attachment b holds is listed among a's database's attachments.
// Paths cannot tell (hard links, two names of one server, aliases).
bool SameDatabase(db::Connection& a, db::Connection& b);

} // namespace migration
