// SPDX-License-Identifier: Apache-2.0

#include "cli/CompletedWords.h"

#include "migration/report/LeftBehind.h"

#include <QCoreApplication>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(CompletedWords)
};

} // namespace

QString completedLine(const migration::ImportSummary& summary, bool patientFile) {
    // Only a trial that would leave something behind gets this sentence; a trial that leaves
    // nothing, and every real run, fall through to completedSentence.
    if (summary.dryRun) {
        if (const QString left = migration::whatWasLeftBehind(summary); !left.isEmpty())
            return Text::tr("A real import would leave behind: %1.").arg(left);
    }
    return migration::completedSentence(summary, patientFile);
}
