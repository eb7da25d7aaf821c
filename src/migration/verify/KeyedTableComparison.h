// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ComparisonResult.h"
#include "migration/report/ImportProgress.h"
#include "migration/report/StopSignal.h"
#include "migration/verify/ExpectedRow.h"
#include "migration/verify/KeyOrderedMerge.h"
#include "migration/verify/RefusalIndex.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace migration {

// Which rows of a table the import carries and how the two sides meet.
struct KeyedTable {
    QString table;
    QString sourceFilter; // a where clause of the source query ({TABLE.COLUMN}), or empty
    QStringList key;      // columns both sides are ordered and paired by
    // An index in key order may be missing (see orderedRowsSql).
    bool sortKeysOnly = false;
};

// Compares one table whose rows keep their key through the import: both
// sides read in key order and merged, each paired row checked column by
// column against what the import derives from the source row.
class KeyedTableComparison {
public:
    KeyedTableComparison(db::Connection& source, db::Connection& target, KeyedTable table,
                         const RefusalIndex& refusals);

    // Called before each step is judged, with the step and the rows.
    std::function<void(KeyOrderedMerge::Step, const ExpectedRow&)> onStep;
    // Decides a column itself (see ExpectedRow::firstDifference).
    ExpectedRow::ColumnJudge judge;
    ProgressCallback progress;
    const StopSignal* stop = nullptr;

    TableComparison run(QList<RowDifference>& differences);

    // After run: the target's highest key (0 for no row), when the key is
    // one column of integers.
    std::optional<std::int64_t> highestTargetKey() const { return highestTargetKey_; }

private:
    db::Connection& source_;
    db::Connection& target_;
    KeyedTable table_;
    const RefusalIndex& refusals_;
    std::optional<std::int64_t> highestTargetKey_;
};

} // namespace migration
