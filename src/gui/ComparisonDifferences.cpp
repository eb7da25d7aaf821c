// SPDX-License-Identifier: Apache-2.0

#include "gui/ComparisonDifferences.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace {

// Looks up the text under the "ComparisonDifferences" context, so its translations stay apart from
// those of other files that use the same Italian source text.
QString Tr(const char* text) {
    return QCoreApplication::translate("ComparisonDifferences", text);
}

// Groups digits by the current locale; under an Italian locale 19959 shows as "19.959", matching
// the tables' numbers.
QString Count(std::int64_t n) {
    return QLocale().toString(qint64(n));
}

// A null value shows as the bare word null, and any other value in quotes, so an empty but present
// value ("") is not mistaken for a null one.
QString Shown(const QString& value) {
    return value.isNull() ? QStringLiteral("null") : QLatin1Char('"') + value + QLatin1Char('"');
}

// One sentence per kind of difference. For GeneratorBehind, actual holds the generator's value and
// expected the highest key found; the empty return after the switch is reached only for a kind
// outside these enumerators.
QString What(const migration::RowDifference& d) {
    using Kind = migration::RowDifference::Kind;
    switch (d.kind) {
    case Kind::Different:
        return Tr("Verifica: diversa in %1: attesa %2, trovata %3")
            .arg(d.column, Shown(d.expected), Shown(d.actual));
    case Kind::Missing:
        return Tr("Verifica: mancante nel file di Quelvar");
    case Kind::Extra:
        return Tr("Verifica: in più nel file di Quelvar");
    case Kind::NotesMissing:
        return Tr("Verifica: diario senza le note");
    case Kind::NotesDoubled:
        return Tr("Verifica: diario con le note più di una volta");
    case Kind::GeneratorBehind:
        return Tr("Verifica: generatore a %1, sotto la chiave più alta %2")
            .arg(d.actual, d.expected);
    }
    return {};
}

} // namespace

// Walks the differences weightiest first and keeps only those not explained. A summary without a
// verification yields an empty list, so no comparison means no rows rather than an error.
QList<DifferenceRow> UnexplainedDifferences(const migration::ImportSummary& summary) {
    QList<DifferenceRow> rows;
    if (!summary.verification)
        return rows;
    for (const migration::RowDifference* weightiest : summary.verification->weightiestFirst()) {
        const migration::RowDifference& d = *weightiest;
        if (d.explained())
            continue;
        QString place = d.ownerAndKeyText();
        // The key in the target file is added only when the difference carries one.
        if (!d.targetKey.isEmpty())
            place += Tr(" (nel file di Quelvar %1)").arg(d.targetKeyText());
        rows.append({d.table, place, What(d)});
    }
    return rows;
}

QString ComparisonLine(const migration::ComparisonResult& result) {
    // Sums in 64 bits across every table, so large tables cannot overflow the totals.
    std::int64_t different = 0, missing = 0, refused = 0, extra = 0;
    for (const migration::TableComparison& t : result.tables) {
        different += t.different;
        missing += t.missing;
        refused += t.refused;
        extra += t.extra;
    }
    QString line = Tr("Verifica: %1 righe su %2 presenti e identiche")
                       .arg(Count(result.identical()), Count(result.carried()));
    QStringList parts;
    // Named and first, as the one difference that breaks Quelvar.
    for (const migration::RowDifference& d : result.differences)
        if (d.kind == migration::RowDifference::Kind::GeneratorBehind)
            parts << Tr("generatore %1 a %2 sotto la chiave più alta %3")
                         .arg(d.column, d.actual, d.expected);
    if (different)
        parts << Tr("%1 diverse").arg(Count(different));
    // Refusals are shown only beside missing rows. For example, 3 missing and 3 refused gives "3
    // mancanti, rifiutate dall'importazione"; 3 and 1 gives "3 mancanti (1 rifiutate ...)"; 3 and
    // 0 gives "3 mancanti"; 0 missing shows nothing, whatever the refusals.
    if (missing && refused == missing)
        parts << Tr("%1 mancanti, rifiutate dall'importazione").arg(Count(missing));
    else if (missing && refused)
        parts << Tr("%1 mancanti (%2 rifiutate dall'importazione)")
                     .arg(Count(missing), Count(refused));
    else if (missing)
        parts << Tr("%1 mancanti").arg(Count(missing));
    if (extra)
        parts << Tr("%1 in più nel file Quelvar").arg(Count(extra));
    if (result.diaries.missing)
        parts << Tr("%1 diari senza le note").arg(Count(result.diaries.missing));
    if (result.diaries.doubled)
        parts << Tr("%1 diari con le note doppie").arg(Count(result.diaries.doubled));
    // The semicolon is added only when something differs; otherwise the line ends at the count of
    // identical rows.
    if (!parts.isEmpty())
        line += QStringLiteral("; ") + parts.join(QStringLiteral(", "));
    return line;
}
