// SPDX-License-Identifier: Apache-2.0

#include "migration/copy/RowFault.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

namespace {

// Status vectors as Firebird gives them (leading code first).
TEST(RowFault, OnlyARowsOwnContentIsARefusal) {
    // Each case pairs a label with a status vector and the verdict isRowFault must give; the
    // refusals are the constraint, length, range and conversion cases, while a missing character
    // set or text type, locks, a lost link, disk errors, an unknown table, a user exception and an
    // empty vector must not count as the row's fault.
    struct Case {
        const char* what;
        std::vector<std::int64_t> codes;
        bool rowFault;
    };
    const Case cases[] = {
        {"primary key", {335544665, 335545072}, true},
        {"unique index", {335544349}, true},
        {"not null", {335544347}, true},
        {"not null, column named", {335544880}, true},
        {"check", {335544558}, true},
        {"value too long", {335544321, 335544914, 335545033}, true},
        {"number out of range", {335544321, 335544916}, true},
        {"conversion", {335544334}, true},
        {"foreign key", {335544466}, true},
        {"character set not installed", {335544321, 335544854}, false},
        {"text type not installed", {335544568}, false},
        {"lock conflict", {335544336, 335544345}, false},
        {"lost link", {335544721}, false},
        {"io error (disk full)", {335544344, 335544382}, false},
        {"table unknown", {335544569, 335544580}, false},
        {"user exception", {335544517}, false},
        {"no code at all", {}, false},
    };
    // The message is the same "x" in every case, so cases differ only in their codes; SCOPED_TRACE
    // names the failing case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(migration::isRowFault(db::DbError("x", c.codes)), c.rowFault);
    }
}

} // namespace
