// SPDX-License-Identifier: Apache-2.0

#include "diagnosis/DiagnosisSupport.h"

#include "addressing/ConfigFile.h"
#include "common/AppLocations.h"
#include "common/Translations.h"
#include "gui/OperatorText.h"
#include "gui/PasswordOrigin.h"
#include "migration/run/AdminLogin.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

// The window's message box: our words in Italian with the remedy, the
// engine's own text kept for the detail pane.
TEST(WindowWording, OpeningFailureKeepsTheEngineTextInTheDetails) {
    // The Italian translation stays installed for the whole test, so every text compared below is
    // the Italian one. The error comes from opening, with embedded parameters, a file that is
    // never created in a fresh temporary folder.
    const InstalledTranslations italian{QLocale(QLocale::Italian, QLocale::Italy)};
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("assente.fdb");
    const db::DbError error = qvtest::openingError(qvtest::embeddedParams(file));
    // OpeningFailureText splits the message in two: text holds our own words with the remedy, and
    // detail holds what the engine said.
    const OperatorMessage shown = OpeningFailureText(error);
    // The box opens by naming the file exactly as it was given, full path included, before it says
    // anything else.
    EXPECT_TRUE(
        shown.text.startsWith(QStringLiteral("Impossibile aprire il database \"%1\".").arg(file)))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(QStringLiteral("Il file \"%1\" non esiste.").arg(file)))
        << shown.text.toStdString();
    // The databases' folder this copy really uses, named as it is.
    EXPECT_TRUE(shown.text.contains("cercato nella cartella \"" +
                                    AppLocations::Current().DatabaseFolder() + "\""))
        << shown.text.toStdString();
    // The detail is the engine's text unchanged. That is why it stays in English ("No such file")
    // even though the translation is Italian.
    EXPECT_EQ(shown.detail, error.engineText());
    EXPECT_TRUE(shown.detail.contains("No such file")) << shown.detail.toStdString();
}

TEST(WindowWording, PasswordOriginOfTheOpeningDialog) {
    QTemporaryDir folder;
    // Three configurations are built. "with" holds its own password. "without" is never written.
    // "behind" has no password of its own but names the system file as a fallback.
    ConfigFile with(QDir(folder.path()).filePath("con.ini"));
    with.WriteString("Database", "pwd", "dalfile");
    const ConfigFile without(QDir(folder.path()).filePath("senza.ini"));
    // The password set for every account: a refusal names that file.
    const QString system = QDir(folder.path()).filePath("sistema.ini");
    ConfigFile(system).WriteString("Database", "pwd", "comune");
    // "behind" and "without" point at the same unwritten file; only the fallback list given to the
    // constructor tells them apart.
    const ConfigFile behind(QDir(folder.path()).filePath("senza.ini"), {system});
    using Kind = db::LoginOrigin::Kind;
    struct Case {
        const ConfigFile* config;
        QString typed;
        Kind expected;
        QString path;
    };
    // A typed password equal to the one in a file reports ConfigIni with the path of the file it
    // came from, which for "behind" is the system file. Any other typed value reports Typed with
    // the configuration's own path. With no stored password, typing adminPassword() reports
    // BuiltInDefault.
    const std::vector<Case> cases = {
        {&with, "dalfile", Kind::ConfigIni, with.FileName()},
        {&with, "altra", Kind::Typed, with.FileName()},
        {&without, migration::adminPassword(), Kind::BuiltInDefault, without.FileName()},
        {&without, "altra", Kind::Typed, without.FileName()},
        {&behind, "comune", Kind::ConfigIni, system},
        {&behind, "altra", Kind::Typed, behind.FileName()},
    };
    for (const Case& c : cases) {
        // PasswordOrigin compares the typed text against the configuration and returns the kind
        // together with the path a refusal would name.
        const db::LoginOrigin origin = PasswordOrigin(*c.config, c.typed);
        EXPECT_EQ(origin.kind, c.expected) << c.typed.toStdString();
        EXPECT_EQ(origin.path, c.path) << c.typed.toStdString();
    }
}
