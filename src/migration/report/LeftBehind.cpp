// SPDX-License-Identifier: Apache-2.0

#include "migration/report/LeftBehind.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace migration {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(LeftBehind)
};

// Uses the default locale's digit grouping, so large counts follow the operator's settings.
QString count(qint64 n) {
    return QLocale().toString(n);
}

} // namespace

// Each part is added only when its count is nonzero. Unconverted notes add the patients without a
// chart to those missing from the target; patients whose diary already held the notes are not
// counted.
QString whatWasLeftBehind(const ImportSummary& summary) {
    QStringList parts;
    if (const qint64 rows = summary.refused.size())
        parts << (rows == 1 ? Text::tr("1 row refused")
                            : Text::tr("%1 rows refused").arg(count(rows)));
    if (const qint64 notes =
            summary.notesWithoutChart.size() + summary.notesPatientNotInTarget.size())
        parts << (notes == 1 ? Text::tr("notes not converted for 1 patient")
                             : Text::tr("notes not converted for %1 patients").arg(count(notes)));
    // Only unexplained differences count, so refused rows already reported above are not counted
    // again. The error is mentioned only when no comparison result exists.
    if (summary.verification) {
        if (const qint64 differences = summary.verification->unexplained())
            parts << (differences == 1
                          ? Text::tr("1 difference found by the proof")
                          : Text::tr("%1 differences found by the proof").arg(count(differences)));
    } else if (!summary.verificationError.isEmpty()) {
        parts << Text::tr("the proof could not be made");
    }
    return parts.join(QStringLiteral(", "));
}

// With nothing left behind, the run's own final message is returned unchanged; it is empty for a
// run that never reached its end.
QString completedSentence(const ImportSummary& summary, bool patientFile) {
    const QString left = whatWasLeftBehind(summary);
    if (left.isEmpty())
        return summary.finalMessage;
    return (patientFile ? Text::tr("Patient file conversion finished, but not everything was "
                                   "imported: %1.")
                        : Text::tr("Price-list import finished, but not everything was "
                                   "imported: %1."))
        .arg(left);
}

} // namespace migration
