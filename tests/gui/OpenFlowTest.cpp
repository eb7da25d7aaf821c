// SPDX-License-Identifier: Apache-2.0

#include "OpenFlowDriver.h"
#include "ScriptedUiPrompts.h"
#include "addressing/DbParams.h"
#include "migration/MigrationTestSupport.h"
#include "support/TempFirebird.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using qvtest::OpenAnswer;
using qvtest::OpenThroughDialog;

namespace {
// The target label's text when no target patient file is open, as after a failed open.
const QString TargetLabel = "Selezionare il File di Quelvar tramite il bottone Apri File Quelvar";

struct OpenFlows : ::testing::Test {
    std::shared_ptr<ScriptedUiPrompts> prompts = std::make_shared<ScriptedUiPrompts>();
    TForm1 form{prompts};
    QTemporaryDir folder;

    OpenFlows() {
        // No config.ini unless a test writes one.
        const QString ini = folder.filePath("config.ini");
        // Each config read goes through this factory to a path in the test's temporary folder, so
        // only an ini written with WriteConfig is ever seen.
        form.ConfigIni = [ini] { return std::make_unique<ConfigFile>(ini); };
    }
    void WriteConfig(const QByteArray& text) {
        QFile f(folder.filePath("config.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The message a successful open shows for path.
    static QString Opened(const QString& path) { return "File " + path + " aperto correttamente"; }
};
} // namespace

// Each flow says which file it asks for, and its label on the page says
// which file is open, Kardelo or Quelvar, patient file or configuration.
TEST_F(OpenFlows, EachFlowOpensItsConnectionAndNamesItsFileInItsLabel) {
    struct Row {
        const char* what;
        qvtest::OpenFlow flow;
        db::Connection* connection;
        QLabel* label;
        const char* tag; // before the path in the label
        const char* title;
        QString browseFolder;
        bool actionAfter; // "Avvia Importazione Pazienti" once this row is open
    };
    const Row rows[] = {
        {"source patient file", &TForm1::ActionChooseFilePdxExecute, &form.IBDatabaseKD,
         form.LabelFile, "File Kardelo: ", "File pazienti Kardelo (da leggere)",
         "c:\\kardelo\\database", false},
        {"source configuration", &TForm1::ToolButton3Click, &form.IBDatabaseCfgKD, form.LabelCfgKD,
         "Config Kardelo: ", "Configurazione Kardelo (da leggere)", "", false},
        {"target configuration", &TForm1::ToolButton6Click, &form.IBDatabaseConfigQV,
         form.LabelCfgQV, "Config Quelvar: ", "Configurazione Quelvar (da scrivere)", "", false},
        {"target patient file", &TForm1::ActionChooseFileGdbExecute, &form.IBDatabaseFile,
         form.LabelGdb, "File Quelvar: ", "File pazienti Quelvar (da scrivere)", "", true},
    };
    // The temporary databases are kept for the whole loop so that earlier connections stay open
    // while later rows check that their labels did not change.
    std::vector<std::unique_ptr<qvtest::TempFirebird>> files;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        files.push_back(std::make_unique<qvtest::TempFirebird>());
        const QString path = files.back()->path();
        // A snapshot of every label before the open catches a flow that changes a label other than
        // its own.
        std::map<QLabel*, QString> before;
        for (const Row& r : rows)
            before[r.label] = r.label->text();
        prompts->messages.clear();

        // Only the file is answered: OK is pressed, and the user and password stay as preset.
        const qvtest::OpenSeen seen = OpenThroughDialog(form, row.flow, {path});

        EXPECT_EQ(seen.title, row.title);
        // Whole in the title bar of the narrow dialog: a 9-point bold title
        // beside the icon and the close button.
        QFont titleFont = QApplication::font();
        titleFont.setPointSize(9);
        titleFont.setBold(true);
        // 362 is the dialog's fixed width, of which 90 pixels are left for the icon and the close
        // button.
        EXPECT_LE(QFontMetrics(titleFont).horizontalAdvance(seen.title), 362 - 90);
        EXPECT_EQ(seen.browseFolder, row.browseFolder);
        EXPECT_TRUE(row.connection->connected());
        EXPECT_EQ(row.connection->param("Database"), path);
        EXPECT_EQ(prompts->messages, QStringList{Opened(path)});
        for (const Row& r : rows)
            EXPECT_EQ(r.label->text(), r.label == row.label ? row.tag + path : before[r.label])
                << r.what;
        EXPECT_EQ(form.ActionAvvia->isEnabled(), row.actionAfter);
        EXPECT_EQ(form.Button1->isEnabled(), row.actionAfter);
    }
}

TEST_F(OpenFlows, CancelLeavesTheOpenFileOpen) {
    qvtest::TempFirebird first;
    qvtest::TempFirebird second;
    qvtest::TempFirebird source;
    OpenThroughDialog(form, &TForm1::ActionChooseFilePdxExecute, {source.path()});
    OpenThroughDialog(form, &TForm1::ActionChooseFileGdbExecute, {first.path()});
    prompts->messages.clear();

    // The answer's false presses Cancel instead of OK.
    OpenThroughDialog(form, &TForm1::ActionChooseFileGdbExecute, {second.path(), false});

    EXPECT_TRUE(form.IBDatabaseFile.connected());
    EXPECT_EQ(form.IBDatabaseFile.param("Database"), first.path());
    EXPECT_EQ(form.LabelGdb->text(), "File Quelvar: " + first.path());
    EXPECT_TRUE(form.ActionAvvia->isEnabled());
    EXPECT_TRUE(prompts->messages.isEmpty());
}

// The old file is closed first: its label no longer names it, but asks again.
TEST_F(OpenFlows, AFileThatCannotBeOpenedLeavesTheConnectionClosedAndTheLabelAskingAgain) {
    qvtest::TempFirebird source;
    qvtest::TempFirebird target;
    OpenThroughDialog(form, &TForm1::ActionChooseFilePdxExecute, {source.path()});
    OpenThroughDialog(form, &TForm1::ActionChooseFileGdbExecute, {target.path()});
    ASSERT_TRUE(form.ActionAvvia->isEnabled());
    prompts->messages.clear();

    // A bare name is looked for in the program's database folder.
    const QString bare = "manca-" + QFileInfo(folder.path()).fileName() + ".fdb";
    const QString missing = DefaultDatabaseFolder() + bare;
    ASSERT_FALSE(QFile::exists(missing));
    OpenAnswer answer{bare};
    // A password is typed so that the error message can be checked for leaking it.
    answer.password = "Segreta-123";
    OpenThroughDialog(form, &TForm1::ActionChooseFileGdbExecute, answer);

    // The old target is closed before the new open is tried, so a failure leaves no connection,
    // while the stored path still shows the bare name placed in the database folder.
    EXPECT_FALSE(form.IBDatabaseFile.connected());
    EXPECT_EQ(form.IBDatabaseFile.param("Database"), missing);
    EXPECT_FALSE(form.ActionAvvia->isEnabled());
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_EQ(form.LabelGdb->text(), TargetLabel);
    EXPECT_EQ(form.LabelFile->text(), "File Kardelo: " + source.path());
    // The database's own message, without the password.
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(prompts->messages[0].contains(missing)) << prompts->messages[0].toStdString();
    EXPECT_FALSE(prompts->messages[0].contains("aperto correttamente"));
    EXPECT_FALSE(prompts->messages[0].contains("Segreta")) << prompts->messages[0].toStdString();
    // Our part of it in Italian, shown as an error.
    EXPECT_TRUE(prompts->messages[0].startsWith("Impossibile aprire il database \"" + missing))
        << prompts->messages[0].toStdString();
    EXPECT_FALSE(prompts->messages[0].contains("Cannot")) << prompts->messages[0].toStdString();
    EXPECT_EQ(prompts->kinds.back(), MessageKind::Error);
    // The window stays usable: the same flow opens the file again.
    OpenThroughDialog(form, &TForm1::ActionChooseFileGdbExecute, {target.path()});
    EXPECT_TRUE(form.ActionAvvia->isEnabled());
}

TEST_F(OpenFlows, TheLoginIsTheOneTheDialogReturnsPresetFromConfigIni) {
    struct Row {
        const char* what;
        QByteArray configIni; // empty: no file
        QString typedUser;    // null: left as preset
        QString typedPassword;
        QString presetUser;
        QString presetPassword;
        QString userParam;
        QString passwordParam;
        QString currentUser; // as the database sees it
    };
    // Without an ini, or without its [Database] keys, the preset is the default login. With them,
    // the ini's login is the preset, and typed values replace it. The user parameter keeps the
    // ini's case but upper-cases a typed name, the password is kept as typed, and the database
    // reports the user in upper case.
    const Row rows[] = {
        {"no config.ini", "", {}, {}, "SYSDBA", "quillbore", "SYSDBA", "quillbore", "SYSDBA"},
        {"config.ini without the keys",
         "[Altro]\r\nUser=x\r\n",
         {},
         {},
         "SYSDBA",
         "quillbore",
         "SYSDBA",
         "quillbore",
         "SYSDBA"},
        {"config.ini login",
         "[Database]\r\nUser=operatore\r\npwd=abc\r\n",
         {},
         {},
         "operatore",
         "abc",
         "operatore",
         "abc",
         "OPERATORE"},
        {"typed login", "[Database]\r\nUser=operatore\r\npwd=abc\r\n", "mario", "x1", "operatore",
         "abc", "MARIO", "x1", "MARIO"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Removes the previous row's ini, so a row with empty configIni runs with no file at all.
        QFile::remove(folder.filePath("config.ini"));
        if (!row.configIni.isEmpty())
            WriteConfig(row.configIni);
        qvtest::TempFirebird file;
        OpenAnswer answer{file.path()};
        answer.user = row.typedUser;
        answer.password = row.typedPassword;

        const qvtest::OpenSeen seen =
            OpenThroughDialog(form, &TForm1::ActionChooseFileGdbExecute, answer);

        EXPECT_EQ(seen.user, row.presetUser);
        EXPECT_EQ(seen.password, row.presetPassword);
        EXPECT_EQ(form.IBDatabaseFile.param("user_name"), row.userParam);
        EXPECT_EQ(form.IBDatabaseFile.param("password"), row.passwordParam);
        EXPECT_EQ(qvtest::one(form.IBDatabaseFile, "select current_user from rdb$database"),
                  row.currentUser);
        // Closing the connection makes every row open its own fresh connection.
        form.IBDatabaseFile.disconnect();
    }
}
