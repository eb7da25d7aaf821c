// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ComparisonResult.h"
#include "migration/report/ImportProgress.h"
#include "migration/report/StopSignal.h"
#include "migration/verify/RefusalIndex.h"

namespace db {
class Connection;
}

namespace migration {

// The charts, paired by patient and chart number, and with them each
// patient's diary: the charts come in patient order, so the notes of one
// patient and the target's list of patients are walked beside them.
class ChartComparison {
public:
    ChartComparison(db::Connection& source, db::Connection& target, bool notes,
                    const RefusalIndex& refusals, ProgressCallback progress = {},
                    const StopSignal* stop = nullptr);

    TableComparison run(QList<RowDifference>& differences, DiaryComparison& diaries);

private:
    db::Connection& source_;
    db::Connection& target_;
    bool notes_;
    const RefusalIndex& refusals_;
    ProgressCallback progress_;
    const StopSignal* stop_;
};

} // namespace migration
