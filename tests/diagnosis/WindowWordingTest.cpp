#include "diagnosis/DiagnosisSupport.h"

#include "addressing/ConfigFile.h"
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
    const InstalledTranslations italian{QLocale(QLocale::Italian, QLocale::Italy)};
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("assente.fdb");
    const db::DbError error = qvtest::openingError(qvtest::embeddedParams(file));
    const OperatorMessage shown = OpeningFailureText(error);
    EXPECT_TRUE(
        shown.text.startsWith(QStringLiteral("Impossibile aprire il database \"%1\".").arg(file)))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(QStringLiteral("Il file \"%1\" non esiste.").arg(file)))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains("accanto al programma")) << shown.text.toStdString();
    EXPECT_EQ(shown.detail, error.engineText());
    EXPECT_TRUE(shown.detail.contains("No such file")) << shown.detail.toStdString();
}

TEST(WindowWording, PasswordOriginOfTheOpeningDialog) {
    QTemporaryDir folder;
    ConfigFile with(QDir(folder.path()).filePath("con.ini"));
    with.WriteString("Database", "pwd", "dalfile");
    const ConfigFile without(QDir(folder.path()).filePath("senza.ini"));
    using Kind = db::LoginOrigin::Kind;
    struct Case {
        const ConfigFile* config;
        QString typed;
        Kind expected;
    };
    const std::vector<Case> cases = {
        {&with, "dalfile", Kind::ConfigIni},
        {&with, "altra", Kind::Typed},
        {&without, migration::adminPassword(), Kind::BuiltInDefault},
        {&without, "altra", Kind::Typed},
    };
    for (const Case& c : cases) {
        const db::LoginOrigin origin = PasswordOrigin(*c.config, c.typed);
        EXPECT_EQ(origin.kind, c.expected) << c.typed.toStdString();
        EXPECT_EQ(origin.path, c.config->FileName());
    }
}
