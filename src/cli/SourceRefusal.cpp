// SPDX-License-Identifier: Apache-2.0

#include "cli/SourceRefusal.h"

#include "migration/guards/GuardError.h"

#include <QCoreApplication>

namespace {

// The words "qvimp pazienti" and "qvimp prezzi" had first.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(ImportCommand)
};

} // namespace

QString sourceRefusalText(const migration::GuardError& e, bool patientFile, const QString& source) {
    // Both lists are worded by shapeFactsText, joined with commas.
    const QString missing = migration::shapeFactsText(e.missing());
    // Target marks win: when any are present the message is about them, and what the source lacks
    // is left out even if that list is not empty.
    if (!e.targetMarks().isEmpty()) {
        const QString marks = migration::shapeFactsText(e.targetMarks());
        // patientFile picks patient-file or configuration-database wording; %1 takes the name
        // given as source, %2 the facts.
        return (patientFile ? Text::tr("the %1 is a Quelvar patient file, not a Kardelo one: it "
                                       "holds %2, which only Quelvar makes. Nothing was written. "
                                       "Give the Kardelo patient file as --source")
                            : Text::tr("the %1 is a Quelvar configuration database, not a "
                                       "Kardelo one: it defines %2, which only Quelvar does. "
                                       "Nothing was written. Give the Kardelo configuration "
                                       "database as --source"))
            .arg(source, marks);
    }
    // Reached when the source holds no target marks: the facts listed are what it lacks.
    return (patientFile ? Text::tr("the %1 is not a Kardelo patient file, it has no %2. Nothing "
                                   "was written")
                        : Text::tr("the %1 is not a Kardelo configuration database, it has no "
                                   "%2. Nothing was written"))
        .arg(source, missing);
}
