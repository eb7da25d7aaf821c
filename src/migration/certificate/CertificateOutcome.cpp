// SPDX-License-Identifier: Apache-2.0

#include "migration/certificate/CertificateOutcome.h"

#include "migration/report/ExitStatus.h"
#include "migration/report/LeftBehind.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace migration {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Certificate)
};

QString count(qint64 n) {
    return QLocale().toString(n);
}

// The checks run in order, and the first match wins: lost commit, then wrong usage, then
// unfinished, then the completed wording.
QString importOutcome(const CertificateFacts& facts) {
    const ImportSummary& summary = facts.summary;
    const bool patients = facts.kind == CertificateKind::PatientFile;
    // When the link was lost during the commit, the status cannot say whether the file holds the
    // import, so this is checked before anything else.
    if (facts.outcomeUnknown)
        return Text::tr(
            "The link to the Quelvar file was lost while the import was being committed: "
            "whether the file holds the import is unknown.");
    if (facts.status == WrongUsage)
        return Text::tr(
            "The import was refused: the source and the target are one database. Nothing "
            "was written.");
    // For price lists, an unfinished import may have replaced some lists. For patients, nothing
    // was written, though generators may not have been set back.
    if (!summary.completed()) {
        if (!patients)
            return Text::tr("The import did not finish: the price lists listed as copied were "
                            "replaced and filled, the others are as they were.");
        if (!summary.generatorsNotRestored.isEmpty())
            return Text::tr(
                "The import did not finish: no row was written to the Quelvar file, but "
                "some generators could not be set back.");
        return Text::tr("The import did not finish: nothing was written to the Quelvar file.");
    }
    return completedSentence(summary, patients);
}

QString comparisonOutcome(const CertificateFacts& facts) {
    const ImportSummary& summary = facts.summary;
    if (!summary.verification)
        return Text::tr("The comparison did not finish.");
    const ComparisonResult& result = *summary.verification;
    // Any unexplained difference decides the outcome, with a singular sentence for exactly 1.
    if (const qint64 n = result.unexplained())
        return n == 1
                   ? Text::tr("The comparison found 1 difference between the Quelvar patient file "
                              "and what the import carries.")
                   : Text::tr("The comparison found %1 differences between the Quelvar patient "
                              "file and what the import carries.")
                         .arg(count(n));
    // With no unexplained difference, every carried row being identical gives the "all present"
    // wording. Otherwise the gap is put down to rows the import reported as refused.
    if (result.identical() == result.carried())
        return Text::tr("The Quelvar patient file holds what the import carries: all %1 rows "
                        "present and identical.")
            .arg(count(result.carried()));
    return Text::tr("The Quelvar patient file holds what the import carries: %1 of %2 rows "
                    "present and identical, the others refused by the import as it reported.")
        .arg(count(result.identical()), count(result.carried()));
}

} // namespace

QString certificateOutcome(const CertificateFacts& facts) {
    return facts.kind == CertificateKind::Comparison ? comparisonOutcome(facts)
                                                     : importOutcome(facts);
}

// This turns an exit status into a short phrase. The comparison wording differs from the import's
// for each status except wrong usage.
QString exitStatusMeaning(CertificateKind kind, int status) {
    const bool comparison = kind == CertificateKind::Comparison;
    switch (status) {
    case AllStored:
        return comparison ? Text::tr("the target holds what the import carries")
                          : Text::tr("every row stored");
    case SomeRefused:
        return comparison ? Text::tr("differences found")
                          : Text::tr("rows refused, notes left unconverted or differences found");
    case WrongUsage:
        return Text::tr("wrong usage, or the source and the target are one database");
    // Every status other than the three named ones counts as an error ending the run or the
    // comparison.
    default:
        return comparison ? Text::tr("an error ended the comparison")
                          : Text::tr("an error, a stop or a refusal ended the run");
    }
}

} // namespace migration
