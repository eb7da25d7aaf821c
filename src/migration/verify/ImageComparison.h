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

// The images, whose key the target assigns anew: the rows of each patient
// compared as a multiset of their carried columns, with the chart number
// the import looks up for the patient. Rows that do not meet their twin are
// paired by likeness within the patient and reported as different; the
// rest are missing or extra. One patient's images in memory at a time.
class ImageComparison {
public:
    ImageComparison(db::Connection& source, db::Connection& target, const RefusalIndex& refusals,
                    ProgressCallback progress = {}, const StopSignal* stop = nullptr);

    TableComparison run(QList<RowDifference>& differences);

private:
    db::Connection& source_;
    db::Connection& target_;
    const RefusalIndex& refusals_;
    ProgressCallback progress_;
    const StopSignal* stop_;
};

} // namespace migration
