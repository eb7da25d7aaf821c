// SPDX-License-Identifier: Apache-2.0

#include "migration/copy/TableCopier.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/ReaderTime.h"
#include "db/RowSink.h"
#include "db/catalogue/TableMetadata.h"
#include "db/catalogue/TableRules.h"
#include "migration/copy/RefusalFacts.h"
#include "migration/copy/RowFault.h"
#include "migration/copy/TableCorrection.h"
#include "migration/report/ImportStopped.h"
#include "migration/report/PhaseClock.h"

#include <QElapsedTimer>
#include <deque>
#include <exception>
#include <vector>

namespace migration {

namespace {

// Source columns that identify a row in a report.
std::vector<db::Field*> keyFields(db::Query& source, const std::optional<QStringList>& known) {
    std::vector<db::Field*> key;
    const QString table = source.tableName();
    if (!table.isEmpty()) {
        const QStringList columns =
            known ? *known : db::primaryKeyColumns(source.connection(), table);
        for (const QString& column : columns) {
            db::Field* f = source.findField(column);
            if (!f) {
                key.clear();
                break;
            }
            key.push_back(f);
        }
    }
    if (key.empty()) {
        const int first = qMin(3, source.fieldCount());
        for (int i = 0; i < first; ++i)
            key.push_back(&source.field(i));
    }
    return key;
}

using KeyValues = QList<QPair<QString, QString>>;

// Closes both queries when an error leaves the copy, so that no cursor
// outlives a connection that the caller closes next.
class CloseOnError {
public:
    CloseOnError(db::Query& a, db::Query& b)
        : a_(a), b_(b), unwinding_(std::uncaught_exceptions()) {}
    ~CloseOnError() {
        if (std::uncaught_exceptions() == unwinding_)
            return;
        try {
            a_.close();
            b_.close();
        } catch (...) {
        }
    }

private:
    db::Query& a_;
    db::Query& b_;
    int unwinding_;
};

} // namespace

TableCopier::TableCopier(db::Query& target, db::Query& source, QString tag, CopyOptions options)
    : target_(target), source_(source), tag_(std::move(tag)), options_(std::move(options)) {}

std::int64_t TableCopier::countSource() {
    if (!options_.progress || !source_.paramNames().isEmpty())
        return 0;
    if (options_.sourceRows)
        if (const std::optional<std::int64_t> n = options_.sourceRows())
            return *n;
    db::Query count(source_.connection(),
                    QStringLiteral("select count(*) from (%1)").arg(source_.sql()));
    return count.firstInt();
}

void TableCopier::report(std::int64_t done, std::int64_t total, bool force) {
    if (!options_.progress)
        return;
    static thread_local QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    const std::int64_t now = clock.elapsed();
    if (!force && (done == lastReport_ || now - lastReportMs_ < 100))
        return;
    lastReport_ = done;
    lastReportMs_ = now;
    options_.progress(ImportProgress{target_.tableName(), done, total});
}

TableCount TableCopier::run(QList<RefusedRow>& refused) {
    // The target is only appended to.
    target_.openForAppend();
    const std::int64_t readers = db::readAheadCpuNanoseconds();
    const std::int64_t writers = db::writeBehindCpuNanoseconds();
    PhaseClock clock(options_.phases, Phase::Read);
    // The source's engine reads the next rows while this thread writes.
    source_.setReadAhead(options_.readAhead);
    source_.open();
    CloseOnError closeOnError(target_, source_);

    count_ = TableCount();
    count_.table = target_.tableName();
    count_.complete = false;
    const std::int64_t total = countSource();
    report(0, total, true);

    const std::vector<ColumnPair> pairs =
        pairColumns(target_, source_, count_.table,
                    options_.defaults ? *options_.defaults
                                      : db::columnDefaults(target_.connection(), count_.table));
    // Said, not dropped in silence: what the source holds that has no place
    // in the target, and what the target fills itself.
    std::vector<db::Field*> sourceOnly;
    for (const QString& column : unpairedColumns(source_, target_)) {
        sourceOnly.push_back(&source_.fieldByName(column));
        count_.sourceOnly.append({column, 0});
    }
    count_.targetOnly = unpairedColumns(target_, source_);
    TableCorrection correction(target_, source_, tag_);
    copyRows(pairs, correction, sourceOnly, total, refused, clock);

    target_.close();
    source_.close();
    clock.stop();
    // The reader has ended with the source's close.
    // So has the writer behind, with the copy's end.
    if (options_.phases) {
        (*options_.phases)[Phase::Read].cpuNs += db::readAheadCpuNanoseconds() - readers;
        (*options_.phases)[Phase::Write].cpuNs += db::writeBehindCpuNanoseconds() - writers;
    }
    count_.complete = true;
    return count_;
}

void TableCopier::copyRows(const std::vector<ColumnPair>& pairs, TableCorrection& correction,
                           const std::vector<db::Field*>& sourceOnly, std::int64_t total,
                           QList<RefusedRow>& refused, PhaseClock& clock) {
    TableCount& count = count_;
    std::vector<db::Field*> key;
    bool keyKnown = false;
    const auto keyValues = [&](auto&& put) {
        if (!keyKnown) {
            key = keyFields(source_, options_.sourceKey);
            keyKnown = true;
        }
        for (db::Field* f : key)
            put(f->asValue());
    };
    // As text only for a row refused: most rows are stored.
    const auto keyText = [&](const auto& values) {
        const db::TextEncoding encoding = source_.connection().textEncoding();
        KeyValues k;
        for (std::size_t i = 0; i < key.size() && i < values.size(); ++i)
            k.append({key[i]->name(), values[i].asText(encoding)});
        return k;
    };
    const auto keyOf = [&] {
        std::vector<db::Value> values;
        keyValues([&](const db::Value& v) { values.push_back(v); });
        return keyText(values);
    };
    // A sink that settles rows later needs each row's key kept until then,
    // and gives a refused row's values back; one that settles at once reads
    // both from the source row and the target query on a refusal.
    std::deque<db::Value> heldKeys; // key.size() per row
    bool atOnce = true;
    const db::RowSink* sinkSeen = nullptr;
    // What the table asks of a row, read at its first refusal.
    std::optional<db::TableRules> rules;
    const auto why = [&](const db::DbError& fault, const HandedRow& row) {
        if (!rules)
            rules = db::tableRules(target_.connection(), count.table);
        return refusalOf(fault, target_, row, *rules);
    };
    // The row that stopped the run is not counted: read stays stored plus
    // refused.
    const auto settled = [&](std::int64_t, const db::DbError* fault) {
        std::vector<db::Value> rowKey;
        HandedRow row;
        if (!atOnce) {
            const auto n = static_cast<std::ptrdiff_t>(key.size());
            if (fault)
                rowKey.assign(std::make_move_iterator(heldKeys.begin()),
                              std::make_move_iterator(heldKeys.begin() + n));
            heldKeys.erase(heldKeys.begin(), heldKeys.begin() + n);
        }
        if (fault && !isRowFault(*fault))
            throw asRunFault(*fault, count.table);
        ++count.read;
        if (!fault) {
            ++count.stored;
            return;
        }
        ++count.refused;
        // Settled at once, the row is still on the target query.
        if (atOnce) {
            row.take(target_);
        } else {
            const std::vector<int>* fields = nullptr;
            const std::vector<db::Value>* values = nullptr;
            if (sinkSeen && sinkSeen->refusedValues(fields, values))
                row.takeHanded(target_, *fields, *values);
        }
        refused.append(
            refusedRow(count.table, atOnce ? keyOf() : keyText(rowKey), *fault, why(*fault, row)));
    };
    // Through a server a group is stored while the next is read and built:
    // the copy asks nothing else of the target meanwhile.
    const std::unique_ptr<db::RowSink> sink = db::makeRowSink(target_, settled, true);
    atOnce = sink->settlesAtOnce();
    sinkSeen = sink.get();
    std::int64_t handedOver = 0;
    // Cut short by anything but a row of its own, the copy still counts the
    // rows stored behind it by then, as it counts those before a cut.
    struct SettleOnCut {
        db::RowSink& sink;
        int unwinding = std::uncaught_exceptions();
        ~SettleOnCut() {
            if (std::uncaught_exceptions() > unwinding) {
                try {
                    sink.finishCut();
                } catch (...) {
                }
            }
        }
    } const settleOnCut{*sink};

    for (; !source_.eof(); clock.to(Phase::Read), source_.next()) {
        clock.to(Phase::Convert);
        if (options_.stop && options_.stop->stopped())
            throw ImportStopped();
        for (std::size_t i = 0; i < sourceOnly.size(); ++i)
            if (!sourceOnly[i]->isNull())
                ++count.sourceOnly[static_cast<qsizetype>(i)].rowsWithValue;

        std::int32_t chartNumber = 0;
        if (correction.needsChartNumber()) {
            const std::int64_t patient = correction.sourcePatient();
            chartNumber = options_.chartNumber ? options_.chartNumber(patient) : 0;
        }

        // A value that does not convert for its column fails here as the
        // database's refusal would.
        const ColumnPair* current = nullptr;
        bool filling = false;
        try {
            target_.append();
            copyValues(pairs, current);
            correction.apply(chartNumber);
            // Only now, so that the corrections above still read null where
            // the source had null.
            filling = true;
            fillNulls(pairs, current);
        } catch (const db::DbError& e) {
            target_.cancel();
            if (!isRowFault(e))
                throw;
            // Rows held back are settled first, so that refusals keep the
            // source's order.
            sink->finish();
            ++count.read;
            ++count.refused;
            Refusal refusal;
            refusal.kind = RefusalKind::Conversion;
            if (current)
                refusal = conversionRefusal(*current->target,
                                            filling ? db::Value::fromText(current->constant)
                                                    : current->source->asValue());
            refused.append(refusedRow(count.table, keyOf(), e, refusal));
            continue;
        }
        if (!atOnce)
            keyValues([&](const db::Value& v) { heldKeys.push_back(v); });
        clock.to(Phase::Write);
        sink->store(target_, handedOver++);

        if ((count.read & 63) == 0)
            report(count.read, total, false);
    }
    clock.to(Phase::Write);
    sink->finish();
    report(count.read, total, true);
}

} // namespace migration
