#include "cli/SummaryPrinter.h"

#include "cli/NumberText.h"
#include "migration/report/RefusalWording.h"

#include <QHash>
#include <QRegularExpression>

namespace {

QString codeList(const QList<std::int64_t>& codes, int shown) {
    QStringList parts;
    for (int i = 0; i < codes.size() && i < shown; ++i)
        parts << QString::number(codes[i]);
    if (codes.size() > shown)
        parts << QStringLiteral("... (%1 in all)").arg(codes.size());
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString oneLine(const QString& message) {
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return message.trimmed().replace(breaks, QStringLiteral(" / "));
}

void PrintColumnsNotCarried(const QList<QPair<QString, std::int64_t>>& sourceOnly,
                            const QStringList& targetOnly, QTextStream& out) {
    if (!sourceOnly.isEmpty()) {
        out << "\nSource columns the target lacks (their values do not arrive):\n";
        for (const auto& [column, rows] : sourceOnly)
            out << QStringLiteral("  %1: %2 rows hold a value\n").arg(column, groupedNumber(rows));
    }
    if (!targetOnly.isEmpty()) {
        out << "\nTarget columns the source lacks (they get the target's default, or null):\n";
        // One line a table: a new table has many.
        QStringList tables;
        QHash<QString, QStringList> columns;
        for (const QString& column : targetOnly) {
            const QString table = column.section(QLatin1Char('.'), 0, 0);
            if (!columns.contains(table))
                tables << table;
            columns[table] << column.section(QLatin1Char('.'), 1);
        }
        for (const QString& table : tables)
            out << "  " << table << ": " << columns.value(table).join(QStringLiteral(", ")) << '\n';
    }
}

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
    int width = 5;
    // The table an error or a stop cut short shows what it had done by then.
    const auto name = [](const migration::TableCount& t) {
        return t.complete ? t.table : t.table + QStringLiteral(" (stopped)");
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
    row(QStringLiteral("Table"), QStringLiteral("Read"), QStringLiteral("Stored"),
        QStringLiteral("Refused"));
    std::int64_t read = 0, stored = 0, refused = 0;
    for (const migration::TableCount& t : summary.tables) {
        row(name(t), groupedNumber(t.read), groupedNumber(t.stored), groupedNumber(t.refused));
        read += t.read;
        stored += t.stored;
        refused += t.refused;
    }
    row(QStringLiteral("Total"), groupedNumber(read), groupedNumber(stored),
        groupedNumber(refused));
    PrintUncarriedColumns(summary, out);

    // Shown whenever a source patient had notes, even if the target took none.
    if (!summary.notesConverted.isEmpty() || !summary.notesWithoutChart.isEmpty() ||
        !summary.notesAlreadyInDiary.isEmpty() || !summary.notesPatientNotInTarget.isEmpty()) {
        out << QStringLiteral("\nNotes: converted for %1 patients")
                   .arg(groupedNumber(summary.notesConverted.size()));
        if (!summary.notesAlreadyInDiary.isEmpty())
            out << QStringLiteral("; already in the diary, not added again, for %1 patients")
                       .arg(groupedNumber(summary.notesAlreadyInDiary.size()));
        if (!summary.notesWithoutChart.isEmpty())
            out << QStringLiteral("; left unconverted, no chart in the target, for %1 patients: %2")
                       .arg(groupedNumber(summary.notesWithoutChart.size()))
                       .arg(codeList(summary.notesWithoutChart, 10));
        if (!summary.notesPatientNotInTarget.isEmpty())
            out << QStringLiteral("; left unconverted, patient not in the target, for %1 "
                                  "patients: %2")
                       .arg(groupedNumber(summary.notesPatientNotInTarget.size()))
                       .arg(codeList(summary.notesPatientNotInTarget, 10));
        out << '\n';
    }

    if (!summary.generators.isEmpty()) {
        out << (summary.dryRun ? "\nGenerators (would be set):" : "\nGenerators:");
        for (const migration::GeneratorValue& g : summary.generators)
            out << ' ' << g.generator << '=' << g.value;
        out << '\n';
    }

    if (!summary.refused.isEmpty()) {
        out << QStringLiteral("\nRefused rows: %1").arg(groupedNumber(summary.refused.size()));
        if (summary.refused.size() > RefusedRowsShown)
            out << QStringLiteral(" (the first %1 here, all in the report file)")
                       .arg(RefusedRowsShown);
        out << '\n';
        for (int i = 0; i < summary.refused.size() && i < RefusedRowsShown; ++i) {
            const migration::RefusedRow& r = summary.refused[i];
            // The report keeps the database's own message.
            out << "  " << r.table << "  " << r.keyText() << "  "
                << oneLine(migration::RefusalWording::reason(r)) << '\n';
        }
    }
}
