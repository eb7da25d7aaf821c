// SPDX-License-Identifier: Apache-2.0

#include "gui/ImportSteps.h"

namespace {
// The steps as the run and the summary know them; label() words them.
const QString Notes = QStringLiteral("Note");
// The names the run reports and the summary uses, compared against the progress reports.
const QString Generators = QStringLiteral("Generatori");
const QString Verification = QStringLiteral("Verifica");
} // namespace

// Five tables in a fixed order, then Notes only when notes are converted, Generators in every
// case, and Verification only when asked for.
ImportSteps ImportSteps::PatientFile(bool convertNotes, bool verify) {
    QStringList names{QStringLiteral("ANAGRAFICA"), QStringLiteral("CARTELLE"),
                      QStringLiteral("CLINICA"), QStringLiteral("CONTAB"),
                      QStringLiteral("IMMAGINI")};
    if (convertNotes)
        names << Notes;
    names << Generators;
    if (verify)
        names << Verification;
    return ImportSteps(names);
}

ImportSteps ImportSteps::PatientTrial(bool convertNotes) {
    // A trial has the same steps without the verification and is marked as a trial.
    return ImportSteps(PatientFile(convertNotes, false).names(), true);
}

ImportSteps ImportSteps::PriceLists() {
    return ImportSteps(
        {QStringLiteral("CODICI"), QStringLiteral("CODICI2"), QStringLiteral("CODICI_ORTO")});
}

namespace {
// The comparison reports each table it compares: "verifica CLINICA".
bool IsVerification(const QString& reported) {
    // Matched case-insensitively, so "verifica CLINICA" counts as a verification report.
    return reported.startsWith(Verification, Qt::CaseInsensitive);
}
} // namespace

QString ImportSteps::label(const QString& reported) {
    // Notes is matched whatever the case, while Generators must match exactly.
    if (reported.compare(Notes, Qt::CaseInsensitive) == 0)
        return tr("Note");
    if (reported == Generators)
        return tr("Generatori");
    if (IsVerification(reported)) {
        // "verifica CLINICA" gives "CLINICA" and so "Verifica CLINICA"; a bare "verifica" gives
        // just "Verifica".
        const QString table = reported.mid(Verification.size()).trimmed();
        return table.isEmpty() ? tr("Verifica") : tr("Verifica %1").arg(table);
    }
    return reported;
}

int ImportSteps::indexOf(const QString& reported) const {
    // Every per-table verification report maps to the single Verification step, or to -1 when the
    // list has none, as in a trial.
    if (IsVerification(reported))
        return int(names_.indexOf(Verification));
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(reported, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ImportSteps::reports(int step) const {
    // Only Generators reports nothing of its own; an out-of-range step gives an empty name and so
    // counts as reporting.
    return names_.value(step) != Generators;
}

bool ImportSteps::follow(const migration::ImportProgress& progress) {
    const int step = indexOf(progress.table);
    if (step < 0)
        return false;
    current_ = step;
    // An empty table reports 0 of 0: it is done too.
    const bool done = progress.done >= progress.total;
    if (done && step + 1 < names_.size())
        current_ = step + 1;
    return true;
}

QStringList ImportSteps::notRun(const migration::ImportSummary& summary) const {
    QStringList out;
    // Starts from the current step, or from 0 before any report; it lists each step from there on
    // that has no table in the summary.
    for (int i = qMax(0, current_); i < names_.size(); ++i)
        if (!summary.table(names_[i]))
            out << names_[i];
    return out;
}
