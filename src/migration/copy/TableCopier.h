// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/catalogue/TableMetadata.h"
#include "migration/copy/ColumnPairs.h"
#include "migration/report/ImportPhases.h"
#include "migration/report/ImportProgress.h"
#include "migration/report/ImportSummary.h"
#include "migration/report/StopSignal.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Field;
class Query;
} // namespace db

namespace migration {

class PhaseClock;
class TableCorrection;

struct CopyOptions {
    ProgressCallback progress;
    const StopSignal* stop = nullptr;
    // Chart number of a patient, asked for each row under "immagini".
    std::function<std::int32_t(std::int64_t)> chartNumber;
    // Read beforehand for several tables at once, to spare the copy its own
    // queries: the source's row count, the target's column defaults and the
    // source table's key columns. Read by the copy when not given (or, for
    // the count, when it gives none).
    std::function<std::optional<std::int64_t>()> sourceRows;
    std::optional<db::ColumnDefaults> defaults;
    std::optional<QStringList> sourceKey;
    // Source rows read on a thread of their own while rows are written.
    bool readAhead = true;
    // Where the rows' read, conversion and write time is added, when given.
    ImportPhases* phases = nullptr;
};

// Copies every row of the source query into the target query's table:
// columns paired by name in any letter case, null values not carried, the
// correction of the table tag applied, a row that the target refuses for its
// own content dropped and reported. Any other error leaves at once; what
// becomes of the rows stored by then is the caller's transaction's affair.
class TableCopier {
public:
    TableCopier(db::Query& target, db::Query& source, QString tag, CopyOptions options);

    // Adds the refused rows to refused and returns the table's counts.
    TableCount run(QList<RefusedRow>& refused);
    // The counts so far, also after run() left with an error.
    const TableCount& counted() const { return count_; }

private:
    std::int64_t countSource();
    // Stores each source row, corrected, and counts it as stored or refused.
    void copyRows(const std::vector<ColumnPair>& pairs, TableCorrection& correction,
                  const std::vector<db::Field*>& sourceOnly, std::int64_t total,
                  QList<RefusedRow>& refused, PhaseClock& clock);
    void report(std::int64_t done, std::int64_t total, bool force);

    db::Query& target_;
    db::Query& source_;
    QString tag_;
    CopyOptions options_;
    TableCount count_;
    std::int64_t lastReport_ = -1;
    std::int64_t lastReportMs_ = 0;
};

} // namespace migration
