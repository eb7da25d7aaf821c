// SPDX-License-Identifier: Apache-2.0

#include "migration/report/ComparisonResult.h"

#include "migration/report/KeyText.h"

#include <QCoreApplication>
#include <QStringList>

namespace migration {

// Formats only the row's key; the owner and target key are not included.
QString RowDifference::keyText() const {
    return migration::keyText(key);
}

// Joins the owner list and the key list before formatting, so the owner's columns come first; an
// empty owner leaves the key alone.
QString RowDifference::ownerAndKeyText() const {
    return migration::keyText(owner + key);
}

QString RowDifference::targetKeyText() const {
    return migration::keyText(targetKey);
}

// Sums the per-table counts; the differences list is not consulted, and an empty tables list gives
// 0.
std::int64_t ComparisonResult::carried() const {
    std::int64_t n = 0;
    for (const TableComparison& t : tables)
        n += t.carried;
    return n;
}

std::int64_t ComparisonResult::identical() const {
    std::int64_t n = 0;
    for (const TableComparison& t : tables)
        n += t.identical;
    return n;
}

// Counts over the differences list, not the table counters. Only a Missing difference carrying a
// refusal message counts as explained, so every other kind adds to this count, diaries and
// generators included.
std::int64_t ComparisonResult::unexplained() const {
    std::int64_t n = 0;
    for (const RowDifference& d : differences)
        if (!d.explained())
            ++n;
    return n;
}

// Makes one pass over the list per rank, keeping list order within each rank. For example [Missing
// refused, Different, GeneratorBehind] becomes [GeneratorBehind, Different, Missing refused]. The
// pointers point into differences and are only good while that list is left unchanged.
QList<const RowDifference*> ComparisonResult::weightiestFirst() const {
    const auto rank = [](const RowDifference& d) {
        if (d.kind == RowDifference::Kind::GeneratorBehind)
            return 0;
        return d.explained() ? 2 : 1;
    };
    QList<const RowDifference*> out;
    for (int r = 0; r <= 2; ++r)
        for (const RowDifference& d : differences)
            if (rank(d) == r)
                out << &d;
    return out;
}

// Takes the row counts from the per-table counters, and the generator entries and diary counts
// from their own fields.
QString ComparisonResult::summaryLine() const {
    std::int64_t different = 0, missing = 0, refused = 0, extra = 0;
    for (const TableComparison& t : tables) {
        different += t.different;
        missing += t.missing;
        refused += t.refused;
        extra += t.extra;
    }
    QString line = QCoreApplication::translate("ComparisonResult",
                                               "Verification: %1 of %2 rows present and identical")
                       .arg(identical())
                       .arg(carried());
    QStringList parts;
    // Named and first, as the one difference that breaks the target product.
    for (const RowDifference& d : differences)
        if (d.kind == RowDifference::Kind::GeneratorBehind)
            parts << QCoreApplication::translate("ComparisonResult",
                                                 "generator %1 at %2 below the highest key %3")
                         .arg(d.column, d.actual, d.expected);
    if (different)
        parts << QCoreApplication::translate("ComparisonResult", "%1 different").arg(different);
    // Refused rows are counted only among the missing ones. When all are refused one phrase covers
    // both; missing 5 with refused 2 gives "5 missing (2 refused by the import)".
    if (missing && refused == missing)
        parts << QCoreApplication::translate("ComparisonResult",
                                             "%1 missing, refused by the import")
                     .arg(missing);
    else if (missing && refused)
        parts << QCoreApplication::translate("ComparisonResult",
                                             "%1 missing (%2 refused by the import)")
                     .arg(missing)
                     .arg(refused);
    else if (missing)
        parts << QCoreApplication::translate("ComparisonResult", "%1 missing").arg(missing);
    if (extra)
        parts << QCoreApplication::translate("ComparisonResult", "%1 more in the Quelvar file")
                     .arg(extra);
    if (diaries.missing)
        parts << QCoreApplication::translate("ComparisonResult", "%1 diaries without the notes")
                     .arg(diaries.missing);
    if (diaries.doubled)
        parts << QCoreApplication::translate("ComparisonResult", "%1 diaries with the notes twice")
                     .arg(diaries.doubled);
    // The suffix appears only when something was found, as in "Verification: 98 of 100 rows
    // present and identical; 2 different".
    if (!parts.isEmpty())
        line += QStringLiteral("; ") + parts.join(QStringLiteral(", "));
    return line;
}

} // namespace migration
