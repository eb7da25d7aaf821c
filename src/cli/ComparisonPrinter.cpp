// SPDX-License-Identifier: Apache-2.0

#include "cli/ComparisonPrinter.h"

#include "cli/NumberText.h"
#include "cli/SummaryPrinter.h"

#include <QCoreApplication>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(ComparisonPrinter)
};

// A null value prints bare as null and any other value in double quotes, so an empty string shows
// as "" and stays apart from a null.
QString shown(const QString& value) {
    return value.isNull() ? QStringLiteral("null") : QLatin1Char('"') + value + QLatin1Char('"');
}

} // namespace

// Builds "table  where  what", joined by two spaces, with the what text chosen by the difference's
// kind.
QString differenceLine(const migration::RowDifference& d) {
    using Kind = migration::RowDifference::Kind;
    QString what;
    switch (d.kind) {
    case Kind::Different:
        what = Text::tr("different in %1: expected %2, found %3")
                   .arg(d.column, shown(d.expected), shown(d.actual));
        break;
    case Kind::Missing:
        // A missing row that the import refused carries the refusal, flattened by oneLine so the
        // difference stays on one line.
        what = d.refusal.isEmpty()
                   ? Text::tr("missing")
                   : Text::tr("missing, refused by the import: %1").arg(oneLine(d.refusal));
        break;
    case Kind::Extra:
        what = Text::tr("extra in the target");
        break;
    case Kind::NotesMissing:
        what = Text::tr("diary without the notes (%1)").arg(d.actual);
        break;
    case Kind::NotesDoubled:
        what = Text::tr("diary with the notes %1").arg(d.actual);
        break;
    case Kind::GeneratorBehind:
        // For this kind, actual holds the generator's current value and expected holds the value
        // it should be set to.
        what = Text::tr("generator at %1, below the highest key of its table: it should be set "
                        "to %2")
                   .arg(d.actual, d.expected);
        break;
    }
    // An image is named by its patient and chart: its key means nothing to
    // the operator.
    QString where = d.ownerAndKeyText();
    // When the difference also carries a target key, that key follows the source's place in
    // parentheses.
    if (!d.targetKey.isEmpty())
        where += QLatin1Char(' ') + Text::tr("(in the target %1)").arg(d.targetKeyText());
    return d.table + QStringLiteral("  ") + where + QStringLiteral("  ") + what;
}

void PrintComparison(const migration::ComparisonResult& result, QTextStream& out,
                     bool explainedToo) {
    const QString heading = Text::tr("Table");
    const QString totalName = Text::tr("Total");
    const QStringList headings = {Text::tr("Carried"), Text::tr("Identical"), Text::tr("Different"),
                                  Text::tr("Missing"), Text::tr("Refused"),   Text::tr("Extra")};
    // The name column is as wide as the longest of its heading, the total's name and every table
    // name, so all rows line up.
    int width = qMax(heading.size(), totalName.size());
    for (const migration::TableComparison& t : result.tables)
        width = qMax(width, static_cast<int>(t.table.size()));
    // Each number cell is at least 10 wide, widened to the longest heading; with headings of 9
    // characters or fewer, cells stay 10 wide.
    int cellWidth = 10;
    for (const QString& h : headings)
        cellWidth = qMax(cellWidth, static_cast<int>(h.size()));
    // Writes one row: the name left-justified, then each cell right-justified after two spaces;
    // rightJustified does not truncate here, so a longer number widens its row.
    const auto row = [&](const QString& name, const QStringList& cells) {
        out << name.leftJustified(width);
        for (const QString& c : cells)
            out << "  " << c.rightJustified(cellWidth);
        out << '\n';
    };
    row(heading, headings);
    // Sums the six counts of every table for the Total row printed after them.
    migration::TableComparison total;
    for (const migration::TableComparison& t : result.tables) {
        row(t.table,
            {groupedNumber(t.carried), groupedNumber(t.identical), groupedNumber(t.different),
             groupedNumber(t.missing), groupedNumber(t.refused), groupedNumber(t.extra)});
        total.carried += t.carried;
        total.identical += t.identical;
        total.different += t.different;
        total.missing += t.missing;
        total.refused += t.refused;
        total.extra += t.extra;
    }
    row(totalName, {groupedNumber(total.carried), groupedNumber(total.identical),
                    groupedNumber(total.different), groupedNumber(total.missing),
                    groupedNumber(total.refused), groupedNumber(total.extra)});

    const migration::DiaryComparison& d = result.diaries;
    // Without note comparison, the diary line names --no-note instead of giving counts.
    if (result.notesCompared)
        out << '\n'
            << Text::tr("Diaries: %1 with the notes, %2 without them, %3 with them more than "
                        "once; %4 patients with notes but no chart")
                   .arg(groupedNumber(d.converted), groupedNumber(d.missing),
                        groupedNumber(d.doubled), groupedNumber(d.withoutChart))
            << '\n';
    else
        out << '\n' << Text::tr("Diaries: not compared (--no-note)") << '\n';

    out << '\n' << result.summaryLine() << '\n';
    QList<const migration::RowDifference*> listed;
    // Without explainedToo, differences that are already explained are dropped before counting, so
    // the count in the heading matches what could be listed.
    for (const migration::RowDifference* d : result.weightiestFirst())
        if (explainedToo || !d->explained())
            listed << d;
    if (listed.isEmpty())
        return;
    out << '\n';
    // Past DifferencesShown (20), the heading gives the full count and says only the first 20
    // follow; for example, 35 differences print "35 (the first 20 here, all in the report file)".
    if (listed.size() > DifferencesShown)
        out << Text::tr("Differences: %1 (the first %2 here, all in the report file)")
                   .arg(groupedNumber(listed.size()))
                   .arg(DifferencesShown);
    else
        out << Text::tr("Differences: %1").arg(groupedNumber(listed.size()));
    out << '\n';
    // Prints at most DifferencesShown lines, weightiest first, each indented by two spaces.
    for (int i = 0; i < listed.size() && i < DifferencesShown; ++i)
        out << "  " << differenceLine(*listed[i]) << '\n';
}
