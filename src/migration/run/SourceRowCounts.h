// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace migration {

// The source's rows of each table, counted on a connection of its own while
// the copy runs: counted before the copy on its own connection, the totals
// of its progress cost a pass over the whole source before the first row is
// stored. They may differ from the rows the copy reads only if another
// program changes the source meanwhile.
class SourceRowCounts {
public:
    // Each statement returns one count; they run in order.
    SourceRowCounts(const QString& connectionParams, QStringList statements);
    // Cancels a count under way and waits for it.
    ~SourceRowCounts();
    SourceRowCounts(const SourceRowCounts&) = delete;
    SourceRowCounts& operator=(const SourceRowCounts&) = delete;

    // The count of statement i, once it is made; none when it could not be.
    std::optional<std::int64_t> count(int i);

private:
    void run();

    db::Connection connection_;
    QStringList statements_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::optional<std::int64_t>> counts_;
    bool connected_ = false;
    bool ended_ = false;
    bool stopping_ = false;
    std::thread counter_; // last: starts once the rest is ready
};

} // namespace migration
