// SPDX-License-Identifier: Apache-2.0

#include "gui/OperatorText.h"

#include "db/DbError.h"
#include "diagnosis/DiagnosisText.h"

#include <QCoreApplication>
#include <QStringList>

OperatorMessage OpeningFailureText(const db::DbError& error) {
    const std::optional<diagnosis::Diagnosis> d = diagnosis::diagnose(error);
    // An error the diagnosis does not know is shown as the error's own message, with no detail.
    if (!d)
        return {error.message(), {}};
    const diagnosis::Explanation e = diagnosis::DiagnosisText::explain(*d, diagnosis::Door::Window);
    // The heading names the server only when the diagnosis has one; a local file gives just the
    // file name.
    const QString which =
        d->host.isEmpty()
            ? QCoreApplication::translate("OperatorText", "Impossibile aprire il database \"%1\".")
                  .arg(d->file)
            : QCoreApplication::translate("OperatorText",
                                          "Impossibile aprire il database \"%1\" sul server %2.")
                  .arg(d->file, d->host);
    // Heading, meaning and remedy are separated by blank lines. The detail pane gets the engine's
    // own text, or the message when the engine gave none.
    return {which + QStringLiteral("\n\n") + e.what + QStringLiteral("\n\n") + e.remedy,
            error.engineText().isEmpty() ? error.message() : error.engineText()};
}

QString FailureRemedy(const db::DbError& error) {
    const std::optional<diagnosis::Diagnosis> d = diagnosis::diagnose(error);
    if (!d)
        return {};
    const diagnosis::Explanation e = diagnosis::DiagnosisText::explain(*d, diagnosis::Door::Window);
    // The same explanation as in OpeningFailureText, without the heading naming the database.
    return e.what + QStringLiteral("\n\n") + e.remedy;
}
