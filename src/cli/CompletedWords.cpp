#include "cli/CompletedWords.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(CompletedWords)
};

QString count(qsizetype n) {
    return QLocale().toString(qint64(n));
}

} // namespace

QString whatWasLeftBehind(const migration::ImportSummary& summary) {
    QStringList parts;
    const qsizetype rows = summary.refused.size();
    if (rows == 1)
        parts << Text::tr("1 row refused");
    else if (rows > 1)
        parts << Text::tr("%1 rows refused").arg(count(rows));
    const qsizetype notes =
        summary.notesWithoutChart.size() + summary.notesPatientNotInTarget.size();
    if (notes == 1)
        parts << Text::tr("notes not converted for 1 patient");
    else if (notes > 1)
        parts << Text::tr("notes not converted for %1 patients").arg(count(notes));
    qsizetype differences = 0;
    if (summary.verification)
        for (const migration::RowDifference& d : summary.verification->differences)
            differences += d.explained() ? 0 : 1;
    if (differences == 1)
        parts << Text::tr("1 difference found by the comparison");
    else if (differences > 1)
        parts << Text::tr("%1 differences found by the comparison").arg(count(differences));
    return parts.join(QStringLiteral(", "));
}

QString completedLine(const migration::ImportSummary& summary, bool patientFile) {
    const QString left = whatWasLeftBehind(summary);
    if (left.isEmpty())
        return summary.finalMessage;
    if (summary.dryRun)
        return Text::tr("A real import would leave behind: %1.").arg(left);
    return (patientFile ? Text::tr("Patient file conversion finished, but not everything was "
                                   "imported: %1.")
                        : Text::tr("Price-list import finished, but not everything was "
                                   "imported: %1."))
        .arg(left);
}
