// SPDX-License-Identifier: Apache-2.0

#include "common/Translations.h"
#include "diagnosis/Diagnosis.h"
#include "diagnosis/DiagnosisText.h"

#include <QLocale>
#include <functional>
#include <gtest/gtest.h>

using diagnosis::Door;
using diagnosis::Holder;
using diagnosis::Situation;

namespace {

// Builds a diagnosis of the target file with only the holding facts set, and joins the command
// line's what and remedy with a newline so that one search covers both parts.
QString heldWords(Situation s, std::optional<Holder> holder, const QList<Holder>& others = {}) {
    diagnosis::Diagnosis d;
    d.situation = s;
    d.file = "/dati/quelvar_pazienti.fdb";
    d.role = db::DatabaseRole::Target;
    d.holder = std::move(holder);
    d.otherAccounts = others;
    const diagnosis::Explanation e = diagnosis::DiagnosisText::explain(d, Door::CommandLine);
    return e.what + QLatin1Char('\n') + e.remedy;
}

// The second argument is how the file is named in the sentence; the expected texts show it word
// for word.
QString busyWords(const QList<Holder>& holders) {
    return diagnosis::DiagnosisText::busyTarget(holders, "target patient file");
}

// Who holds the target, as far as it is known, named once; a second import
// is never told to go through a server.
TEST(HolderWording, NamesTheLikelyHolderOnce) {
    // Each case's text comes from a function so that it can be worded again once Italian is
    // installed. The absent parts are checked only in English.
    struct Case {
        const char* what;
        std::function<QString()> words;
        QStringList english;
        QStringList absent; // in English
        QStringList italian;
    };
    // Only the program's file name and the process number reach the text: /usr/bin/qvimp with 4021
    // reads as (qvimp, process 4021).
    const Holder ourImport{"/usr/bin/qvimp", "", 4021};
    const QList<Case> cases = {
        {"file held by another import here",
         [&] { return heldWords(Situation::HeldByImport, ourImport); },
         {"another import", "(qvimp, process 4021)", "Wait for that import to end"},
         {"--target-host", "server"},
         {"qvimp, processo 4021"}},
        {"file held by another program here",
         [] {
             return heldWords(Situation::HeldByProgram, Holder{"/opt/quelvar/quelvar", "", 77});
         },
         {"another program", "(quelvar, process 77)", "Close that program"},
         {"--target-host", "import"},
         {"quelvar, processo 77"}},
        {"file held by a process not seen: a server",
         [] { return heldWords(Situation::HeldByServer, std::nullopt); },
         {"Firebird server", "--target-host localhost"},
         {"import"},
         {"--target-host localhost"}},
        {"file held, as it may be, by imports other accounts run here",
         [] {
             // Both accounts go into one parenthesis, separated by a semicolon, each with its
             // program, process and account.
             return heldWords(
                 Situation::HeldByAccount, std::nullopt,
                 {Holder{"qvimp", "", 4021, "anna"}, Holder{"QVImpKardelo", "", 77, "root"}});
         },
         {"in use by another program or another account",
          "(qvimp, process 4021, account anna; QVImpKardelo, process 77, account root)",
          "Wait until the other account's import has ended"},
         {"--target-host", "server"},
         {"qvimp, processo 4021, account anna"}},
        {"file held by a process not seen, with no server here",
         [] { return heldWords(Situation::HeldByOther, std::nullopt); },
         {"in use by another program or another account", "Close the program"},
         {"--target-host", "server", "()"},
         {"un altro account"}},
        {"tables written by another import through a server",
         [] {
             // With process number 0 the text names the program and host only: (qvimp on
             // studio-2).
             return busyWords({Holder{"/usr/bin/qvimp", "studio-2", 0}});
         },
         {"another import (qvimp on studio-2) is writing into the target patient file"},
         {"another program", "target product"},
         {"qvimp su studio-2"}},
        {"tables written by the practice's product",
         [] {
             // A Windows path is cut at the backslashes and loses its .exe, which the absent list
             // checks.
             return busyWords({Holder{"C:\\Quelvar\\Quelvar.exe", "PC-2", 3}});
         },
         {"another program (Quelvar on PC-2)", "saved or been closed"},
         {"another import", ".exe"},
         {"Quelvar su PC-2"}},
        {"an import among the writers is named first",
         [] {
             // Of the two writers, only the one the text treats as an import is named; the other
             // writer's host PC-2 must not appear.
             return busyWords(
                 {Holder{"quelvar", "PC-2", 0}, Holder{"QVImpKardelo.exe", "PC-3", 0}});
         },
         {"another import (QVImpKardelo on PC-3)"},
         {"Quelvar", "PC-2"},
         {"QVImpKardelo su PC-3"}},
        {"writers the engine does not tell",
         [] { return busyWords({}); },
         {"another program is writing", "another import, or the target product"},
         {"()"},
         {"un'altra importazione"}},
    };
    // The English texts are kept in case order so that the Italian pass can require each text to
    // differ.
    std::vector<QString> english;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = c.words();
        english.push_back(text);
        for (const QString& part : c.english)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in\n" << text.toStdString();
        for (const QString& part : c.absent)
            EXPECT_FALSE(text.contains(part)) << part.toStdString() << " in\n"
                                              << text.toStdString();
        // Said once: no clause of it comes back.
        EXPECT_LE(text.count("othing was written"), 1);
        // The line above leaves off the first letter of its pattern so that Nothing and nothing
        // both match. Together the two checks keep each clause to a single showing.
        EXPECT_LE(text.count("has not committed"), 1);
    }
    // Italian must come from the program's own translations. Without them each text would stay
    // English, and every case would fail on the comparison below.
    const InstalledTranslations italian{QLocale(QLocale::Italian, QLocale::Italy)};
    ASSERT_TRUE(italian.ours());
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const QString text = cases[i].words();
        EXPECT_NE(text, english[i]) << text.toStdString();
        for (const QString& part : cases[i].italian)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in\n" << text.toStdString();
    }
}

} // namespace
