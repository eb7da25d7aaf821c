/*
 * Posts the target query's row; on DbError cancels it, and settled_ gets the row with the error or
 * null.
 */
#include "db/EachRowSink.h"

#include "db/DbError.h"
#include "db/Query.h"

namespace db {

void EachRowSink::store(Query& target, std::int64_t row) {
    try {
        target.post();
    } catch (const DbError& e) {
        target.cancel();
        settled_(row, &e);
        return;
    }
    settled_(row, nullptr);
}

} // namespace db
