// SPDX-License-Identifier: Apache-2.0

#include "migration/report/ImportSummary.h"

#include <gtest/gtest.h>

using migration::ComparisonResult;
using migration::RowDifference;

namespace {

// Builds a one-table result of ten carried rows, where each listed difference takes one row from
// the identical count, so three differences leave 7 of 10. A GeneratorBehind adds to neither
// missing nor different but still takes its row, which is why the generator case reads 8 of 10. A
// Missing row adds to refused only when explained(); the expected lines show that a missing row
// with a refusal text counts as refused.
ComparisonResult comparison(const QList<RowDifference>& differences) {
    ComparisonResult r;
    migration::TableComparison t;
    t.table = "CONTAB";
    t.carried = 10;
    t.identical = 10 - differences.size();
    for (const RowDifference& d : differences) {
        if (d.kind == RowDifference::Kind::Missing)
            ++t.missing, t.refused += d.explained() ? 1 : 0;
        if (d.kind == RowDifference::Kind::Different)
            ++t.different;
    }
    r.tables << t;
    r.differences = differences;
    return r;
}

RowDifference missing(const QString& refusal) {
    RowDifference d;
    d.kind = RowDifference::Kind::Missing;
    d.table = "CONTAB";
    d.refusal = refusal;
    return d;
}

RowDifference different() {
    RowDifference d;
    d.kind = RowDifference::Kind::Different;
    d.table = "CONTAB";
    return d;
}

// The generator's name is both table and column, and no key is set, so keyText is empty; in the
// ordering test it shows as the name and a trailing space.
RowDifference generatorBehind(const QString& name, const QString& at, const QString& highest) {
    RowDifference d;
    d.kind = RowDifference::Kind::GeneratorBehind;
    d.table = d.column = name;
    d.actual = at;
    d.expected = highest;
    return d;
}

} // namespace

// The cases show that a comparison never run is clean unless verificationError is set, and that
// any difference with no refusal behind it leaves the summary not clean.
TEST(ComparisonResult, OnlyUnexplainedDifferencesSpoilTheImport) {
    struct Case {
        const char* what;
        std::optional<ComparisonResult> verification;
        QString error;
        bool clean;
        QString line;
    };
    const Case cases[] = {
        {"not compared", std::nullopt, {}, true, {}},
        {"all identical",
         comparison({}),
         {},
         true,
         "Verification: 10 of 10 rows present and identical"},
        {"a refused row",
         comparison({missing("validation error")}),
         {},
         true,
         "Verification: 9 of 10 rows present and identical; 1 missing, refused by the "
         "import"},
        {"a row gone without reason",
         comparison({missing({})}),
         {},
         false,
         "Verification: 9 of 10 rows present and identical; 1 missing"},
        {"a value changed, a refusal and a row gone",
         comparison({different(), missing("too long"), missing({})}),
         {},
         false,
         "Verification: 7 of 10 rows present and identical; 1 different, 2 missing (1 refused "
         "by the import)"},
        {"a generator behind beside a refusal: named, first",
         comparison({missing("too long"), generatorBehind("COD_AN_GEN", "3", "12")}),
         {},
         false,
         "Verification: 8 of 10 rows present and identical; generator COD_AN_GEN at 3 below "
         "the highest key 12, 1 missing, refused by the import"},
        {"the comparison failed", std::nullopt, "connection lost", false, {}},
    };
    // Each case gets a fresh summary, so no verdict carries over from the case before.
    for (const Case& c : cases) {
        migration::ImportSummary s;
        s.finalMessage = "done";
        s.verification = c.verification;
        s.verificationError = c.error;
        EXPECT_EQ(s.clean(), c.clean) << c.what;
        // The summary line is checked only where a comparison ran; cases without one have an empty
        // expected line.
        if (c.verification) {
            EXPECT_EQ(c.verification->summaryLine().toStdString(), c.line.toStdString()) << c.what;
        }
    }
}

// The differences nothing explains come before the refused rows, the
// generators behind before all; each kind in the order found.
TEST(ComparisonResult, TheWeightiestDifferencesFirst) {
    // Distinct keys let the expected order tell the two refusals and the unexplained row apart.
    RowDifference first = missing("too long"), second = missing("no value");
    first.key = {{"AUTOID", "1"}};
    second.key = {{"AUTOID", "2"}};
    RowDifference gone = missing({});
    gone.key = {{"AUTOID", "3"}};
    const ComparisonResult r =
        comparison({first, different(), second, gone, generatorBehind("COD_CLIN_GEN", "1", "40")});
    QStringList order;
    for (const RowDifference* d : r.weightiestFirst())
        order << d->table + ' ' + d->keyText();
    // Traced: the generator comes first; then the Different row and AUTOID=3, which nothing
    // explains, in the order found; then the refusals AUTOID=1 and AUTOID=2, also in the order
    // found.
    EXPECT_EQ(order, QStringList({"COD_CLIN_GEN ", "CONTAB ", "CONTAB AUTOID=3", "CONTAB AUTOID=1",
                                  "CONTAB AUTOID=2"}));
}
