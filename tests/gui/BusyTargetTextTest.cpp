// SPDX-License-Identifier: Apache-2.0

#include "gui/GuardText.h"
#include "gui/ItalianTranslation.h"

#include <gtest/gtest.h>

namespace {

// The window names who writes into the target once, says once that nothing
// was written, and keeps the engine's words below.
TEST(BusyTargetText, NamesTheWriterOnceInTheWindow) {
    // The Italian wording is active while this object lives, so the expected openings below are
    // Italian.
    const ItalianLanguage italian;
    // The lock-conflict words are set both as the message and as the status text, yet each window
    // text must show them only once.
    db::DbError cause("lock conflict on no wait transaction", {335544345});
    cause.setStatus({}, "lock conflict on no wait transaction");
    struct Case {
        const char* what;
        QList<diagnosis::Holder> holders;
        RunOutcome::Import which;
        QString opening;
    };
    // Each holder's program path is cut to its bare name, with folder and extension dropped, and
    // shown with its machine, as in "qvimp su studio". With no holder, the opening falls back to
    // "another program". The import kind picks the object: the patient file, or the configuration
    // database for price lists.
    const QList<Case> cases = {
        {"another import",
         {diagnosis::Holder{"/usr/bin/qvimp", "studio", 0}},
         RunOutcome::Import::PatientFile,
         "Un'altra importazione (qvimp su studio) sta scrivendo nel file di Quelvar"},
        {"the practice's product on the price lists",
         {diagnosis::Holder{"C:\\Quelvar\\Quelvar.exe", "PC-2", 0}},
         RunOutcome::Import::PriceLists,
         "Un altro programma (Quelvar su PC-2) sta scrivendo nel database di configurazione di "
         "Quelvar"},
        {"nobody the engine names",
         {},
         RunOutcome::Import::PatientFile,
         "Un altro programma sta scrivendo nel file di Quelvar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // GuardText builds the text from a targetBusy guard error that carries the engine cause
        // and the holders, for the import kind of each case.
        const QString text =
            GuardText(migration::GuardError::targetBusy(cause, c.holders), c.which);
        EXPECT_TRUE(text.startsWith(c.opening)) << text.toStdString();
        // The sentence that nothing was written must appear exactly once, even though both the
        // guard and the engine detail could lead to it.
        EXPECT_EQ(text.count("non è stato scritto nulla"), 1) << text.toStdString();
        EXPECT_FALSE(text.contains("non è stata avviata")) << text.toStdString();
        EXPECT_EQ(text.count("lock conflict"), 1) << text.toStdString();
        // A busy target has no command-line remedy in the window, so no host option is offered.
        EXPECT_FALSE(text.contains("--target-host")) << text.toStdString();
    }
}

} // namespace
