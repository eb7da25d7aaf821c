// SPDX-License-Identifier: Apache-2.0

#include "cli/SummaryPrinter.h"

#include "cli/NumberText.h"
#include "migration/report/RefusalWording.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

namespace {

// tr() strings in this file use the SummaryPrinter context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(SummaryPrinter)
};

// At most shown codes, then the full count: with 12 codes and shown 10, the first ten and then
// "... (12 in all)".
QString codeList(const QList<std::int64_t>& codes, int shown) {
    QStringList parts;
    for (int i = 0; i < codes.size() && i < shown; ++i)
        parts << QString::number(codes[i]);
    if (codes.size() > shown)
        parts << Text::tr("... (%1 in all)").arg(groupedNumber(codes.size()));
    return parts.join(QStringLiteral(", "));
}

} // namespace

// Trims the message and turns each run of line breaks, with the blanks around it, into " / ":
// "a\n\n  b" becomes "a / b".
QString oneLine(const QString& message) {
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return message.trimmed().replace(breaks, QStringLiteral(" / "));
}

// Source-only columns print one line each with the rows that hold a value; target-only ones, given
// as TABLE.COLUMN, are grouped one line per table.
void PrintColumnsNotCarried(const QList<QPair<QString, std::int64_t>>& sourceOnly,
                            const QStringList& targetOnly, QTextStream& out) {
    if (!sourceOnly.isEmpty()) {
        out << '\n'
            << Text::tr("Source columns the target lacks (their values do not arrive):") << '\n';
        for (const auto& [column, rows] : sourceOnly)
            out << "  " << Text::tr("%1: %2 rows hold a value").arg(column, groupedNumber(rows))
                << '\n';
    }
    if (!targetOnly.isEmpty()) {
        out << '\n'
            << Text::tr("Target columns the source lacks (they get the target's default, or null):")
            << '\n';
        // One line a table: a new table has many.
        QStringList tables;
        // QHash keeps no order, so tables holds each table in the order it first appears.
        QHash<QString, QStringList> columns;
        for (const QString& column : targetOnly) {
            // The text before the first dot is the table and the rest the column:
            // "CARTELLE.MOD_SCONTO" gives CARTELLE and MOD_SCONTO.
            const QString table = column.section(QLatin1Char('.'), 0, 0);
            if (!columns.contains(table))
                tables << table;
            columns[table] << column.section(QLatin1Char('.'), 1);
        }
        for (const QString& table : tables)
            out << "  " << table << ": " << columns.value(table).join(QStringLiteral(", ")) << '\n';
    }
}

// Flattens each table's source-only and target-only columns into TABLE.COLUMN names, in the
// summary's table order.
void PrintUncarriedColumns(const migration::ImportSummary& summary, QTextStream& out) {
    QList<QPair<QString, std::int64_t>> sourceOnly;
    QStringList targetOnly;
    for (const migration::TableCount& t : summary.tables) {
        for (const migration::UncarriedColumn& c : t.sourceOnly)
            sourceOnly.append({t.table + QLatin1Char('.') + c.column, c.rowsWithValue});
        for (const QString& c : t.targetOnly)
            targetOnly << t.table + QLatin1Char('.') + c;
    }
    PrintColumnsNotCarried(sourceOnly, targetOnly, out);
}

void PrintSummary(const migration::ImportSummary& summary, QTextStream& out) {
    const QString heading = Text::tr("Table");
    const QString total = Text::tr("Total");
    // The name column is as wide as the longest of "Table", "Total" and each table name with any
    // "(stopped)" suffix, so the rows line up; the counts are right-aligned in 10.
    int width = qMax(heading.size(), total.size());
    // The table an error or a stop cut short shows what it had done by then.
    const auto name = [](const migration::TableCount& t) {
        return t.complete ? t.table : Text::tr("%1 (stopped)").arg(t.table);
    };
    for (const migration::TableCount& t : summary.tables)
        width = qMax(width, static_cast<int>(name(t).size()));
    const auto row = [&](const QString& name, const QString& read, const QString& stored,
                         const QString& refused) {
        out << QStringLiteral("%1  %2  %3  %4\n")
                   .arg(name, -width)
                   .arg(read, 10)
                   .arg(stored, 10)
                   .arg(refused, 10);
    };
    row(heading, Text::tr("Read"), Text::tr("Stored"), Text::tr("Refused"));
    // The totals add up the same per-table counts the rows show, so the Total row matches them.
    std::int64_t read = 0, stored = 0, refused = 0;
    for (const migration::TableCount& t : summary.tables) {
        row(name(t), groupedNumber(t.read), groupedNumber(t.stored), groupedNumber(t.refused));
        read += t.read;
        stored += t.stored;
        refused += t.refused;
    }
    row(total, groupedNumber(read), groupedNumber(stored), groupedNumber(refused));
    PrintUncarriedColumns(summary, out);

    // Shown whenever a source patient had notes, even if the target took none.
    if (!summary.notesConverted.isEmpty() || !summary.notesWithoutChart.isEmpty() ||
        !summary.notesAlreadyInDiary.isEmpty() || !summary.notesPatientNotInTarget.isEmpty()) {
        // The converted count leads even when zero; each other part is added only when its list is
        // not empty, and the parts are joined with "; ".
        QStringList notes{Text::tr("Notes: converted for %1 patients")
                              .arg(groupedNumber(summary.notesConverted.size()))};
        if (!summary.notesAlreadyInDiary.isEmpty())
            notes << Text::tr("already in the diary, not added again, for %1 patients")
                         .arg(groupedNumber(summary.notesAlreadyInDiary.size()));
        if (!summary.notesWithoutChart.isEmpty())
            notes << Text::tr("left unconverted, no chart in the target, for %1 patients: %2")
                         .arg(groupedNumber(summary.notesWithoutChart.size()),
                              codeList(summary.notesWithoutChart, 10));
        if (!summary.notesPatientNotInTarget.isEmpty())
            notes << Text::tr("left unconverted, patient not in the target, for %1 patients: %2")
                         .arg(groupedNumber(summary.notesPatientNotInTarget.size()),
                              codeList(summary.notesPatientNotInTarget, 10));
        out << '\n' << notes.join(QStringLiteral("; ")) << '\n';
    }

    if (!summary.generators.isEmpty()) {
        // A dry run words the heading as values that would be set; every generator prints as
        // NAME=value on the one line.
        out << '\n'
            << (summary.dryRun ? Text::tr("Generators (would be set):") : Text::tr("Generators:"));
        for (const migration::GeneratorValue& g : summary.generators)
            out << ' ' << g.generator << '=' << g.value;
        out << '\n';
    }

    if (!summary.refused.isEmpty()) {
        out << '\n';
        // Beyond RefusedRowsShown refused rows, only that many are listed and the heading sends
        // the reader to the report file for the rest.
        if (summary.refused.size() > RefusedRowsShown)
            out << Text::tr("Refused rows: %1 (the first %2 here, all in the report file)")
                       .arg(groupedNumber(summary.refused.size()))
                       .arg(RefusedRowsShown);
        else
            out << Text::tr("Refused rows: %1").arg(groupedNumber(summary.refused.size()));
        out << '\n';
        for (int i = 0; i < summary.refused.size() && i < RefusedRowsShown; ++i) {
            // Each row gives its table, its key text and the reworded reason flattened to one
            // line.
            const migration::RefusedRow& r = summary.refused[i];
            // The report keeps the database's own message.
            out << "  " << r.table << "  " << r.keyText() << "  "
                << oneLine(migration::RefusalWording::reason(r)) << '\n';
        }
    }
}
