// SPDX-License-Identifier: Apache-2.0

#pragma once

namespace db {
class Connection;
}

namespace migration {

// Holds one read-only snapshot transaction on the source for as long as it
// lives: every table, the notes and the check afterwards read the source as
// of one moment, whatever else writes to it meanwhile, and no query through
// a server pays for a transaction of its own.
class SourceSnapshot {
public:
    explicit SourceSnapshot(db::Connection& source);
    ~SourceSnapshot();
    SourceSnapshot(const SourceSnapshot&) = delete;
    SourceSnapshot& operator=(const SourceSnapshot&) = delete;

private:
    db::Connection& source_;
};

} // namespace migration
