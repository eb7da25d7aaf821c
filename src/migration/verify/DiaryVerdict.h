// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ComparisonResult.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace migration {

// One patient's diaries against the patient's notes block: the import puts
// the block once at the end of the diary of the latest chart (by opening
// date) of every patient the target lists, and nowhere else.
class DiaryVerdict {
public:
    DiaryVerdict(std::int64_t patient, QString block, bool listed);

    const QString& block() const { return block_; }
    // How often the block ends the diary after what the source chart held
    // there, on a line of its own, a block of fewer notes before them
    // counted too (the source gained notes between two runs); nullopt when
    // the diary is not that at all.
    std::optional<int> blocksIn(const QString& sourceDiary, const QString& diary) const;
    // A chart of the patient in the target, with the blocks its diary holds.
    void addChart(std::int64_t chart, const QDate& opened, int blocks);

    // Counts the verdict into diaries; a difference when there is one.
    std::optional<RowDifference> finish(DiaryComparison& diaries) const;

private:
    // Whether text is made of whole lines of the block only.
    bool earlierBlock(QStringView text) const;

    std::int64_t patient_;
    QString block_;
    bool listed_;
    int charts_ = 0;
    std::int64_t latestChart_ = 0;
    QDate latest_;
    int blocks_ = 0;
    QDate blockOpened_; // the opening date of the chart holding the block
};

} // namespace migration
