// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/ImageComparison.h"

#include "db/ColumnType.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"
#include "migration/report/ImportStopped.h"
#include "migration/verify/ComparedColumns.h"
#include "migration/verify/ExpectedRow.h"
#include "migration/verify/FirstCharts.h"
#include "migration/verify/KeyOrderedMerge.h"
#include "migration/verify/ProofText.h"
#include "migration/verify/SourceOnlyValues.h"
#include "migration/verify/ValueMatch.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

namespace migration {

namespace {

// The table name is used in both queries, in every reported difference and in the progress label.
const QString Table = QStringLiteral("IMMAGINI");

// One image row reduced to its carried columns, each in a form that is
// equal exactly when the values are (sameValue), one after the other in
// whole, each behind its length.
struct ImageRow {
    // Each form is written as "length:bytes". The prefix keeps column boundaries from blurring:
    // "ab","c" gives "2:ab1:c" while "a","bc" gives "1:a2:bc". Rows with equal whole therefore
    // have equal forms in every column.
    QByteArray whole;
    // Each pair is the offset and length of a form's own bytes, after its prefix.
    std::vector<std::pair<qsizetype, qsizetype>> columns; // where in whole
    std::vector<db::Value> shown; // each column's value as the report shows it
    QList<QPair<QString, QString>> key;
    QList<QPair<QString, QString>> owner;
    // This is set once a row is paired exactly, paired by likeness, or reported.
    bool matched = false;

    // The view points into whole, so it stays valid only while whole is not appended to.
    QByteArrayView column(std::size_t i) const {
        return QByteArrayView(whole).sliced(columns[i].first, columns[i].second);
    }
};

// Each kind writes its own tag letter before its value, so values of different kinds never give
// equal forms. Int and Scaled share 'D' and strip trailing zeros from the scale. Scaled 1500 at
// scale 2 becomes 15 at scale 0, giving "D15e0", the same form as Int 15.
void canonical(const db::Value& v, const db::ColumnInfo& info, QByteArray& out) {
    using Kind = db::Value::Kind;
    switch (v.kind()) {
    case Kind::Null:
        out += 'N';
        return;
    case Kind::Int:
    case Kind::Scaled: {
        std::int64_t n = v.kind() == Kind::Int ? v.asInt() : v.scaledValue();
        int scale = v.kind() == Kind::Int ? 0 : v.scale();
        while (scale > 0 && n % 10 == 0) {
            n /= 10;
            --scale;
        }
        out += 'D';
        out += QByteArray::number(static_cast<qlonglong>(n));
        out += 'e';
        out += QByteArray::number(scale);
        return;
    }
    case Kind::Text:
        // By characters: the two sides' sets may differ.
        if (std::optional<QString> text = proofCharacters(v)) {
            // Char values are padded with blanks, so trailing blanks are dropped and "AB  "
            // compares equal to "AB". A text the proof cannot read as characters falls back to its
            // bytes under the blob tag 'B'.
            if (info.type == db::ColumnType::Char)
                while (text->endsWith(QLatin1Char(' ')))
                    text->chop(1);
            out += 'T';
            out += foldedCharacters(*text).toUtf8();
            return;
        }
        out += 'B';
        out += comparableBytes(v, info);
        return;
    case Kind::Blob:
        out += 'B';
        out += comparableBytes(v, info);
        return;
    case Kind::Double:
        out += 'F';
        // Seventeen significant digits round-trip a double, so equal forms mean equal doubles.
        out += QByteArray::number(v.asDouble(), 'g', 17);
        return;
    case Kind::Date:
        out += 'd';
        out += QByteArray::number(v.asDate().toJulianDay());
        return;
    case Kind::Time:
        out += 't';
        out += QByteArray::number(v.asTimeTicks());
        return;
    case Kind::DateTime:
        out += 's';
        out += QByteArray::number(v.asDate().toJulianDay());
        out += ' ';
        out += QByteArray::number(v.asTimeTicks());
        return;
    case Kind::Bool:
        out += v.asBool() ? "b1" : "b0";
        return;
    }
}

// Appends one column's form to the row.
class RowWriter {
public:
    // Each column is written as a pair: column() clears the scratch buffer and hands it out to be
    // filled, then add() appends it to the row.
    explicit RowWriter(ImageRow& row) : row_(row) {}
    QByteArray& column() {
        scratch_.resize(0);
        return scratch_;
    }
    void add() {
        row_.whole += QByteArray::number(scratch_.size());
        row_.whole += ':';
        // The offset is taken after the "length:" prefix is written, so column(i) slices only the
        // form.
        row_.columns.emplace_back(row_.whole.size(), scratch_.size());
        row_.whole += scratch_;
    }

private:
    ImageRow& row_;
    QByteArray scratch_;
};

// Both rows are built from the same compared list, so a and b have the same number of columns.
int likeness(const ImageRow& a, const ImageRow& b) {
    int same = 0;
    for (std::size_t i = 0; i < a.columns.size(); ++i)
        if (a.column(i) == b.column(i))
            ++same;
    return same;
}

// Rows are ordered bytewise by their whole form, so rows with equal forms sort next to each other.
bool byWhole(const ImageRow* a, const ImageRow* b) {
    return a->whole < b->whole;
}

} // namespace

ImageComparison::ImageComparison(db::Connection& source, db::Connection& target,
                                 const RefusalIndex& refusals, ProgressCallback progress,
                                 const StopSignal* stop)
    : source_(source), target_(target), refusals_(refusals), progress_(std::move(progress)),
      stop_(stop) {}

TableComparison ImageComparison::run(QList<RowDifference>& differences) {
    const std::shared_ptr<const db::CatalogueNames> from = db::catalogueNames(source_);
    const std::shared_ptr<const db::CatalogueNames> to = db::catalogueNames(target_);
    // Both sides are ordered by patient with nulls first, so the rows without a patient form the
    // first group on each side.
    const QString order = QStringLiteral(" order by {IMMAGINI.CODICE_CLIENTE} nulls first");
    const ComparedColumns columns(source_, target_, Table);
    db::Query source(source_, orderedRowsSql(*from, Table, columns.sourceList(), QString(),
                                             from->sql(order), true));
    db::Query target(
        target_, orderedRowsSql(*to, Table, columns.targetList(), QString(), to->sql(order), true));
    source.setReadAhead(true);
    target.setReadAhead(true);
    source.open();
    target.open();
    ExpectedRow expected(Table, source, target, columns.engineTexts());
    db::Field& sourcePatient = source.fieldByName(QStringLiteral("CODICE_CLIENTE"));
    db::Field& targetPatient = target.fieldByName(QStringLiteral("CODICE_CLIENTE"));
    // The target may lack a chart column. Its rows then report an empty chart.
    const db::Field* targetChart = target.findField(QStringLiteral("NUMERO_CARTELLA"));
    const auto owner = [](const QString& patient, const QString& chart) {
        return QList<QPair<QString, QString>>{{QStringLiteral("CODICE_CLIENTE"), patient},
                                              {QStringLiteral("NUMERO_CARTELLA"), chart}};
    };
    // Columns whose value the database makes up when the source has none
    // cannot be foreseen; they are left out of the likeness of rows.
    std::vector<const CarriedColumn*> compared;
    for (const CarriedColumn& c : expected.columns())
        if (c.whenNull != CarriedColumn::WhenNull::AnyValue)
            compared.push_back(&c);

    FirstCharts charts(source_);
    TableComparison count;
    count.table = Table;
    SourceOnlyValues sourceOnly(source, target);
    db::Value previous;
    bool started = false;
    const QString task = QStringLiteral("verifica ") + Table;
    std::int64_t reported = 0;
    if (progress_)
        progress_({task, 0, 0});
    // Each pass takes every row of one patient from both sides.
    while (!source.eof() || !target.eof()) {
        if (stop_ && stop_->stopped())
            throw ImportStopped();
        // Progress is reported at most once every 4096 carried rows.
        if (progress_ && count.carried - reported >= 4096) {
            reported = count.carried;
            progress_({task, reported, 0});
        }
        // The lower patient of the two sides; null first, as both are ordered.
        db::Value patient;
        if (source.eof())
            patient = targetPatient.asValue();
        else if (target.eof())
            patient = sourcePatient.asValue();
        else
            patient = compareKeyValues(sourcePatient.asValue(), targetPatient.asValue()) <= 0
                          ? sourcePatient.asValue()
                          : targetPatient.asValue();
        // If the patient order went back, one patient's rows would split across groups and be
        // reported as missing and extra.
        if (started && compareKeyValues(patient, previous) < 0)
            throw db::DbError(QCoreApplication::translate(
                "ImageComparison", "The images do not come in patient order"));
        started = true;
        previous = patient;

        // A row without patient reads its chart as patient 0's, out of the
        // walk's order.
        std::int32_t chart = 0;
        if (patient.isNull()) {
            FirstCharts zero(source_);
            chart = zero.chartOf(0);
        } else {
            chart = charts.chartOf(patient.asInt());
        }
        std::vector<ImageRow> from, to;
        const QList<QPair<QString, QString>> sourceOwner =
            owner(patient.asText(), QString::number(chart));
        // The chart must be set before expected() derives any column from the source row.
        expected.setChartNumber(chart);
        for (; !source.eof() && compareKeyValues(sourcePatient.asValue(), patient) == 0;
             source.next()) {
            ++count.carried;
            sourceOnly.count();
            ImageRow row;
            row.key = expected.sourceKey();
            row.owner = sourceOwner;
            RowWriter writer(row);
            for (const CarriedColumn* c : compared) {
                QByteArray& column = writer.column();
                // Both the progress notice and the shown value come from the source when the
                // expected value cannot be derived.
                try {
                    const ExpectedRow::Expected e = expected.expected(*c);
                    canonical(e.value, c->target->info(), column);
                    row.shown.push_back(e.value);
                } catch (const db::DbError& error) {
                    // No target row can hold it: the row stays unmatched.
                    column = QByteArrayLiteral("!") + error.message().toUtf8();
                    row.shown.push_back(c->source->asValue());
                }
                writer.add();
            }
            from.push_back(std::move(row));
        }
        for (; !target.eof() && compareKeyValues(targetPatient.asValue(), patient) == 0;
             target.next()) {
            ImageRow row;
            row.key = expected.targetKey();
            row.owner =
                owner(targetPatient.asText(), targetChart ? targetChart->asText() : QString());
            RowWriter writer(row);
            for (const CarriedColumn* c : compared) {
                canonical(c->target->asValue(), c->target->info(), writer.column());
                row.shown.push_back(c->target->asValue());
                writer.add();
            }
            to.push_back(std::move(row));
        }

        std::vector<ImageRow*> a, b;
        for (ImageRow& r : from)
            a.push_back(&r);
        for (ImageRow& r : to)
            b.push_back(&r);
        // Once both lists are sorted, a two-pointer walk pairs equal forms one to one. If the
        // source has two equal rows and the target has one, one pair is made and one source row
        // stays unmatched.
        std::sort(a.begin(), a.end(), byWhole);
        std::sort(b.begin(), b.end(), byWhole);
        for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
            if (a[i]->whole == b[j]->whole) {
                a[i++]->matched = true;
                b[j++]->matched = true;
                ++count.identical;
            } else if (a[i]->whole < b[j]->whole) {
                ++i;
            } else {
                ++j;
            }
        }
        // Leftover source rows are paired greedily. Each takes the unmatched target row with the
        // highest likeness, and on a tie the first such row wins.
        for (ImageRow& s : from) {
            if (s.matched)
                continue;
            RowDifference d;
            d.table = Table;
            d.key = s.key;
            d.owner = s.owner;
            d.refusal = refusals_.messageFor(Table, d.key);
            s.matched = true;
            // A row the import refused has no twin to look for.
            ImageRow* twin = nullptr;
            int best = 0;
            for (ImageRow& t : to)
                if (d.refusal.isEmpty() && !t.matched && likeness(s, t) > best) {
                    best = likeness(s, t);
                    twin = &t;
                }
            // Half the columns alike at least, or it is another row.
            if (twin && best * 2 >= static_cast<int>(compared.size())) {
                twin->matched = true;
                ++count.different;
                d.kind = RowDifference::Kind::Different;
                // Where the operator finds it: the target's row.
                d.owner = twin->owner;
                d.targetKey = twin->key;
                // Only the first differing column is named in the difference.
                for (std::size_t i = 0; i < compared.size(); ++i)
                    if (s.column(i) != twin->column(i)) {
                        d.column = compared[i]->target->name();
                        d.expected = expected.text(s.shown[i]);
                        d.actual = expected.text(twin->shown[i]);
                        break;
                    }
            } else {
                ++count.missing;
                d.kind = RowDifference::Kind::Missing;
                if (!d.refusal.isEmpty())
                    ++count.refused;
            }
            differences.append(d);
        }
        // Target rows left unmatched after both pairings are reported as extra.
        for (const ImageRow& t : to) {
            if (t.matched)
                continue;
            ++count.extra;
            RowDifference d;
            d.table = Table;
            d.kind = RowDifference::Kind::Extra;
            d.key = t.key;
            d.owner = t.owner;
            differences.append(d);
        }
    }
    // The final notice sets done and total to the carried count.
    if (progress_)
        progress_({task, count.carried, count.carried});
    count.sourceOnlyValues = sourceOnly.counted();
    return count;
}

} // namespace migration
