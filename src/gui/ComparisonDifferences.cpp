#include "gui/ComparisonDifferences.h"

namespace {

QString Shown(const QString& value) {
    return value.isNull() ? QStringLiteral("null") : QLatin1Char('"') + value + QLatin1Char('"');
}

QString What(const migration::RowDifference& d) {
    using Kind = migration::RowDifference::Kind;
    switch (d.kind) {
    case Kind::Different:
        return QStringLiteral("Verifica: diversa in %1: attesa %2, trovata %3")
            .arg(d.column, Shown(d.expected), Shown(d.actual));
    case Kind::Missing:
        return QStringLiteral("Verifica: mancante nel file di Quelvar");
    case Kind::Extra:
        return QStringLiteral("Verifica: in più nel file di Quelvar");
    case Kind::NotesMissing:
        return QStringLiteral("Verifica: diario senza le note");
    case Kind::NotesDoubled:
        return QStringLiteral("Verifica: diario con le note più di una volta");
    }
    return {};
}

} // namespace

QList<DifferenceRow> UnexplainedDifferences(const migration::ImportSummary& summary) {
    QList<DifferenceRow> rows;
    if (!summary.verification)
        return rows;
    for (const migration::RowDifference& d : summary.verification->differences) {
        if (d.explained())
            continue;
        QString place = d.ownerAndKeyText();
        if (!d.targetKey.isEmpty())
            place += QStringLiteral(" (nel file di Quelvar %1)").arg(d.targetKeyText());
        rows.append({d.table, place, What(d)});
    }
    return rows;
}
