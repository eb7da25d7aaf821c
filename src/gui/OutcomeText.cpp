// SPDX-License-Identifier: Apache-2.0

#include "gui/OutcomeText.h"

#include "gui/ComparisonDifferences.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace {
// Translations are looked up under the OutcomeText context.
QString Tr(const char* text) {
    return QCoreApplication::translate("OutcomeText", text);
}

QString Count(qsizetype n) {
    // Formats the count with the current locale's digit grouping, so 1234 appears as 1.234 in an
    // Italian locale.
    return QLocale().toString(qint64(n));
}

// "399 righe rifiutate, note non convertite per 157 pazienti"; empty when
// nothing was left behind.
QString WhatWasLeft(const migration::ImportSummary& summary) {
    QStringList parts;
    const qsizetype rows = summary.refused.size();
    // Each kind gets the singular text for 1, the plural for more, and nothing for 0.
    if (rows == 1)
        parts << Tr("1 riga rifiutata");
    else if (rows > 1)
        parts << Tr("%1 righe rifiutate").arg(Count(rows));
    // Both note lists count: 100 patients without a chart and 57 not in the target give 157.
    const qsizetype notes =
        summary.notesWithoutChart.size() + summary.notesPatientNotInTarget.size();
    if (notes == 1)
        parts << Tr("note non convertite per 1 paziente");
    else if (notes > 1)
        parts << Tr("note non convertite per %1 pazienti").arg(Count(notes));
    const qsizetype differences = UnexplainedDifferences(summary).size();
    if (differences == 1)
        parts << Tr("1 differenza trovata dalla verifica");
    else if (differences > 1)
        parts << Tr("%1 differenze trovate dalla verifica").arg(Count(differences));
    // An empty list joins to an empty string, which LeftSomethingBehind and CompletedRunText read
    // as nothing left.
    return parts.join(QStringLiteral(", "));
}
} // namespace

bool LeftSomethingBehind(const migration::ImportSummary& summary) {
    // Built from the same text as CompletedRunText, so the warning and the wording agree on
    // whether anything was left.
    return !WhatWasLeft(summary).isEmpty();
}

QString CompletedRunText(const migration::ImportSummary& summary, RunOutcome::Import which,
                         bool trial) {
    const QString left = WhatWasLeft(summary);
    if (trial) {
        const QString trial = Tr("Prova di importazione terminata: nessuna modifica è stata "
                                 "scritta nel file di Quelvar.");
        // A source without patients: the run's own words say there was
        // nothing to move.
        const bool nothingRead = which == RunOutcome::Import::PatientFile && summary.nothingRead();
        // In a trial of a patient file that read nothing and left nothing, the summary's final
        // message is used, since it says why.
        if (left.isEmpty() && nothingRead)
            return trial + QLatin1Char('\n') + summary.finalMessage;
        if (left.isEmpty())
            return trial + QLatin1Char('\n') +
                   Tr("Un'importazione vera non lascerebbe indietro nessuna riga.");
        // Otherwise the trial lists what a real run would leave, such as one refused row and notes
        // for 3 patients, joined by commas.
        return trial + QLatin1Char('\n') +
               Tr("Un'importazione vera lascerebbe indietro: %1.").arg(left);
    }
    // A real run that left nothing uses the import's own final message unchanged.
    if (left.isEmpty())
        return summary.finalMessage;
    // The opening sentence names which import ran; the list of what was left follows the colon.
    const QString done = which == RunOutcome::Import::PatientFile
                             ? Tr("Conversione File Pazienti terminata, ma non tutto è stato "
                                  "importato: %1.")
                             : Tr("Importazione Prestazioni terminata, ma non tutto è stato "
                                  "importato: %1.");
    return done.arg(left);
}

QString GeneratorsLeftText(const migration::ImportSummary& summary) {
    QStringList each;
    // One entry per generator that was not restored, with the value it had before the run.
    for (const migration::GeneratorValue& g : summary.generatorsNotRestored)
        each << Tr("%1 (prima: %2)").arg(g.generator).arg(g.value);
    return Tr("Nessuna riga è stata scritta nel file di Quelvar, ma questi generatori non è stato "
              "possibile riportarli dov'erano e possono essere più avanti di prima: %1. Un "
              "generatore più avanti fa solo saltare dei numeri ai prossimi record; per "
              "controllarlo: \"select gen_id(NOME, 0) from rdb$database\"; per riportarlo "
              "indietro: \"set generator NOME to VALORE\".")
        .arg(each.join(QStringLiteral(", ")));
}
