// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/KeyedTableComparison.h"

#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"
#include "migration/report/ImportStopped.h"
#include "migration/verify/ComparedColumns.h"
#include "migration/verify/SourceOnlyValues.h"

namespace migration {

KeyedTableComparison::KeyedTableComparison(db::Connection& source, db::Connection& target,
                                           KeyedTable table, const RefusalIndex& refusals)
    : source_(source), target_(target), table_(std::move(table)), refusals_(refusals) {}

TableComparison KeyedTableComparison::run(QList<RowDifference>& differences) {
    // Each side spelled as its own catalogue spells it.
    const std::shared_ptr<const db::CatalogueNames> from = db::catalogueNames(source_);
    const std::shared_ptr<const db::CatalogueNames> to = db::catalogueNames(target_);
    const ComparedColumns columns(source_, target_, table_.table);
    // The filter is applied only to the source. Target rows the filter would exclude therefore
    // come up as extra.
    db::Query source(source_,
                     orderedRowsSql(*from, table_.table, columns.sourceList(), table_.sourceFilter,
                                    orderByClause(*from, table_.table, table_.key),
                                    table_.sortKeysOnly));
    db::Query target(target_, orderedRowsSql(*to, table_.table, columns.targetList(), QString(),
                                             orderByClause(*to, table_.table, table_.key),
                                             table_.sortKeysOnly));
    // Each side's engine reads on while this thread compares.
    source.setReadAhead(true);
    target.setReadAhead(true);
    KeyOrderedMerge merge(source, target, table_.key);
    const ExpectedRow expected(table_.table, source, target, columns.engineTexts());

    TableComparison count;
    count.table = table_.table;
    SourceOnlyValues sourceOnly(source, target);
    // The rows come in key order: the last target row holds the highest.
    db::Field* targetKey = table_.key.size() == 1 ? target.findField(table_.key[0]) : nullptr;
    std::int64_t highest = 0;
    const QString task = QStringLiteral("verifica ") + table_.table;
    std::int64_t steps = 0;
    if (progress)
        progress({task, 0, 0});
    for (KeyOrderedMerge::Step step = merge.next(); step != KeyOrderedMerge::Step::Done;
         step = merge.next()) {
        if (stop && stop->stopped())
            throw ImportStopped();
        // With the mask, progress is reported at steps 4096, 8192 and so on.
        if (progress && (++steps & 4095) == 0)
            progress({task, steps, 0});
        // The hook sees the step's rows while they are still current, before the merge moves on.
        if (onStep)
            onStep(step, expected);
        // Every step that has a source row is counted, whether or not it is paired.
        if (step != KeyOrderedMerge::Step::TargetOnly)
            sourceOnly.count();
        if (step != KeyOrderedMerge::Step::SourceOnly && targetKey) {
            // Target rows come in ascending key order, so the last integer read is the highest. A
            // non-integer value, such as a null, stops the tracking and leaves highestTargetKey
            // unset.
            if (targetKey->asValue().kind() == db::Value::Kind::Int)
                highest = targetKey->asValue().asInt();
            else
                targetKey = nullptr;
        }
        RowDifference d;
        d.table = table_.table;
        switch (step) {
        case KeyOrderedMerge::Step::Both:
            ++count.carried;
            // firstDifference fills d with the first differing column. When it returns false the
            // row is counted as identical and continue skips the append.
            if (!expected.firstDifference(d, judge)) {
                ++count.identical;
                continue;
            }
            ++count.different;
            d.kind = RowDifference::Kind::Different;
            d.key = expected.sourceKey();
            break;
        case KeyOrderedMerge::Step::SourceOnly:
            ++count.carried;
            ++count.missing;
            d.kind = RowDifference::Kind::Missing;
            d.key = expected.sourceKey();
            // A missing row whose key the import refused carries the refusal message and is
            // counted as refused.
            d.refusal = refusals_.messageFor(table_.table, d.key);
            if (!d.refusal.isEmpty())
                ++count.refused;
            break;
        case KeyOrderedMerge::Step::TargetOnly:
            // Extra rows are not counted as carried.
            ++count.extra;
            d.kind = RowDifference::Kind::Extra;
            d.key = expected.targetKey();
            break;
        case KeyOrderedMerge::Step::Done:
            break;
        }
        differences.append(d);
    }
    if (progress)
        progress({task, steps, steps});
    count.sourceOnlyValues = sourceOnly.counted();
    // When the key is a single integer column and the target is empty, the highest key is still
    // set, to 0.
    if (targetKey)
        highestTargetKey_ = highest;
    return count;
}

} // namespace migration
