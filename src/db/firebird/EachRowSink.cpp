// SPDX-License-Identifier: Apache-2.0

#include "db/firebird/EachRowSink.h"

#include "db/DbError.h"
#include "db/Query.h"

namespace db {

void EachRowSink::store(Query& target, std::int64_t row) {
    try {
        target.post();
    } catch (const DbError& e) {
        // Settled before the row is dropped, so that the refusal can be
        // measured against the row's values without a copy of every row.
        struct CancelOnExit {
            Query& query;
            ~CancelOnExit() { query.cancel(); }
        } const cancel{target};
        settled_(row, &e);
        return;
    }
    settled_(row, nullptr);
}

} // namespace db
