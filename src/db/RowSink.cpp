// SPDX-License-Identifier: Apache-2.0

#include "db/RowSink.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/firebird/EachRowSink.h"
#include "db/firebird/GroupedRowSink.h"
#include "db/firebird/PipelinedRowSink.h"

namespace db {

std::unique_ptr<RowSink> makeRowSink(Query& target, RowSink::Settled settled, bool background) {
    // Through a server each statement costs a round trip; the embedded
    // engine does more work for a group than for its rows one by one, but
    // can store them beside the caller.
    if (!target.connection().param(QStringLiteral("Server")).trimmed().isEmpty())
        return std::make_unique<GroupedRowSink>(target.connection(), std::move(settled),
                                                GroupedRowSink::defaultLimits, background);
    if (background)
        return std::make_unique<PipelinedRowSink>(target.connection(), std::move(settled));
    return std::make_unique<EachRowSink>(std::move(settled));
}

} // namespace db
