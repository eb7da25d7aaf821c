// SPDX-License-Identifier: Apache-2.0

#include "gui/OpenDatabaseDlg.h"
#include "ScriptedUiPrompts.h"
#include "common/AppLocations.h"
#include "common/ExecutableFolder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
using Dlg = TOpenDatabaseDlg;

// The fixture's one dialog has no parent and reports to a ScriptedUiPrompts, so its messages and
// browse requests are recorded in prompts and none is shown. Tests that build several dialogs give
// each its own prompts object so that recorded messages never carry over from one row to the next.
struct DialogFixture : ::testing::Test {
    std::shared_ptr<ScriptedUiPrompts> prompts = std::make_shared<ScriptedUiPrompts>();
    Dlg dlg{nullptr, prompts};

    QLineEdit* Edit(const char* name) { return dlg.findChild<QLineEdit*>(QLatin1String(name)); }
    // Runs exec() with keys sent once it shows; a dialog that refuses to close
    // is hidden after a while so that the test fails instead of hanging.
    int ExecWithKey(QWidget* target, Qt::Key key) {
        // The key goes through a zero-delay timer so that it is sent only once exec() has entered
        // its modal loop and the dialog is showing. Sent before exec(), it would reach a hidden
        // widget and do nothing.
        QTimer::singleShot(0, &dlg, [target, key] { QTest::keyClick(target, key); });
        // Hiding the dialog ends exec(), so a dialog that ignores the key returns after two
        // seconds. The caller's check on the result then fails instead of the test hanging.
        QTimer::singleShot(2000, &dlg, [this] { dlg.hide(); });
        return dlg.exec();
    }
    // Shows the dialog without a nested loop, as exec() would show it.
    void Show() {
        dlg.show();
        // Delivers the pending show, activation and focus events so that focusWidget() already
        // reports the field the dialog chose when the checks run.
        QCoreApplication::processEvents();
    }
};

// Expected both as the folder put in front of a bare file name when the dialog is shown and as the
// file browser's default starting folder.
QString DatabaseFolder() {
    return AppLocations::Current().DatabaseFolder();
}
} // namespace

// Each row pairs an object name with the raw text of a label or button, or the title of a group
// box. "&OK" is checked with its mnemonic marker as stored, not as drawn.
TEST_F(DialogFixture, ControlsAreFoundByNameWithTheirTexts) {
    struct Row {
        const char* name;
        QString text;
    };
    const Row rows[] = {
        {"RadioGroup1Remoto", "Remoto"},
        {"RadioGroup1Locale", "Locale"},
        {"Label4", "Host remoto"},
        {"Label1", "File Database"},
        {"GroupBox1", "Accesso al server database"},
        {"Label2", "Utente"},
        {"Label3", "Password"},
        {"OKBtn", "&OK"},
        {"CancelBtn", "&Annulla"},
        {"ButtonIp", "..."},
    };
    for (const Row& row : rows) {
        QObject* object = dlg.findChild<QObject*>(QLatin1String(row.name));
        ASSERT_NE(object, nullptr) << row.name;
        QString text;
        // An object that is none of the three kinds leaves text empty, so its row fails unless its
        // expected text is also empty.
        if (auto* label = qobject_cast<QLabel*>(object))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(object))
            text = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(object))
            text = group->title();
        EXPECT_EQ(text, row.text) << row.name;
    }
    // These controls are only required to exist under these names. Their texts are not checked.
    for (const char* name : {"RadioGroup1", "ComboBoxProt", "EditHost", "EditFile", "EditUt",
                             "EditPwd", "SpeedButton1"})
        EXPECT_NE(dlg.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(dlg.windowTitle(), "Database");
    // Equal minimum and maximum sizes pin the dialog at 362 by 244. Together with the missing
    // maximize and minimize hints, this leaves the operator no way to resize it.
    EXPECT_EQ(dlg.minimumSize(), QSize(362, 244));
    EXPECT_EQ(dlg.maximumSize(), QSize(362, 244));
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(dlg.OKBtn->isDefault());
    // The browser is reached by Tab right after the file it fills.
    EXPECT_TRUE(dlg.SpeedButton1->focusPolicy() & Qt::TabFocus);
    // Walks the focus chain and skips widgets that take no Tab focus, such as labels, so it
    // returns the widget that a Tab press would actually reach.
    const auto nextByTab = [](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    // Together these pin the Tab order as EditFile, then SpeedButton1, then EditUt.
    EXPECT_EQ(nextByTab(dlg.EditFile), dlg.SpeedButton1);
    EXPECT_EQ(nextByTab(dlg.SpeedButton1), dlg.EditUt);
}

// Tab into the mode's group lands on the mode chosen, not on the first.
TEST_F(DialogFixture, TabEntersTheModesAtTheOneChosen) {
    Show();
    // The order Locale, Remoto, Locale checks both ways of switching, so an entry point that does
    // not follow the checked button fails on one of the passes.
    for (QRadioButton* chosen :
         {dlg.RadioGroup1Locale, dlg.RadioGroup1Remoto, dlg.RadioGroup1Locale}) {
        SCOPED_TRACE(chosen->text().toStdString());
        chosen->click();
        // Each pass starts from Cancel so that the group is always entered by Tab from the same
        // place.
        dlg.CancelBtn->setFocus();
        QWidget* reached = nullptr;
        // At most five Tab presses are made. If no radio button is reached within them, reached is
        // not a radio button and the check below fails instead of looping.
        for (int i = 0; i < 5 && !qobject_cast<QRadioButton*>(reached); ++i) {
            QTest::keyClick(dlg.focusWidget(), Qt::Key_Tab);
            reached = dlg.focusWidget();
        }
        EXPECT_EQ(reached, chosen);
    }
}

TEST_F(DialogFixture, OpensLocalEmptyWithoutProtocolAndFocusOnFile) {
    Show();
    EXPECT_EQ(dlg.RadioGroup1ItemIndex(), Dlg::Locale);
    EXPECT_TRUE(dlg.RadioGroup1Locale->isChecked());
    EXPECT_TRUE(dlg.EditHost->text().isEmpty());
    EXPECT_TRUE(dlg.EditFile->text().isEmpty());
    // -1 means no protocol is selected even though the list holds three entries.
    EXPECT_EQ(dlg.ComboBoxProt->currentIndex(), -1);
    EXPECT_EQ(dlg.ComboBoxProt->count(), 3);
    EXPECT_EQ(dlg.ComboBoxProt->itemText(0), "TCP/IP");
    EXPECT_EQ(dlg.ComboBoxProt->itemText(1), "NetBeuie");
    EXPECT_EQ(dlg.ComboBoxProt->itemText(2), "IPX/SPX");
    EXPECT_FALSE(dlg.ComboBoxProt->isEditable());
    EXPECT_EQ(dlg.focusWidget(), dlg.EditFile);
    // Centred on the screen, not over an owner that sits in a corner.
    QWidget owner;
    // The owner sits in the top-left corner, so a dialog centred over its owner would land far
    // from the screen's centre.
    owner.setGeometry(0, 0, 200, 150);
    owner.show();
    Dlg owned(&owner, prompts);
    owned.show();
    const QPoint offCentre =
        owned.geometry().center() - owned.screen()->availableGeometry().center();
    // The two centres may differ by at most 2 pixels, summed over both axes.
    EXPECT_LE(offCentre.manhattanLength(), 2);
}

TEST_F(DialogFixture, OkChecksHostThenFileAndShowsOneMessage) {
    struct Row {
        int mode;
        QString host, file;
        QStringList messages; // empty: closes with OK
    };
    const QString noHost = "Nome dell'Host non impostato";
    const QString noFile = "Nome del file Connection non impostato";
    // With Remoto and both fields empty, only the host message appears: the host is checked first,
    // and one failed check stops the rest. In Locale mode the host is not checked at all.
    const Row rows[] = {
        {Dlg::Locale, "", "", {noFile}},
        {Dlg::Remoto, "", "", {noHost}},
        {Dlg::Remoto, "", "c:\\Dati\\A.FDB", {noHost}},
        {Dlg::Remoto, "srv", "", {noFile}},
        {Dlg::Remoto, "srv", "c:\\Dati\\A.FDB", {}},
        // A host typed while local is neither cleared nor refused.
        {Dlg::Locale, "srv", "/dati/A.FDB", {}},
    };
    // A fresh prompts object and dialog per row keep the messages of one row out of the next.
    for (const Row& row : rows) {
        auto scripted = std::make_shared<ScriptedUiPrompts>();
        Dlg dialog(nullptr, scripted);
        dialog.show();
        dialog.SetRadioGroup1ItemIndex(row.mode);
        dialog.EditHost->setText(row.host);
        dialog.EditFile->setText(row.file);
        dialog.OKBtn->click();
        const QString what = row.host + "|" + row.file;
        EXPECT_EQ(scripted->messages, row.messages) << what.toStdString();
        // A refused OK leaves the dialog showing. An accepted OK hides it with result mrOK.
        EXPECT_EQ(dialog.isVisible(), !row.messages.isEmpty()) << what.toStdString();
        if (row.messages.isEmpty()) {
            EXPECT_EQ(dialog.result(), Dlg::mrOK);
        }
        // Whether OK is refused or accepted, it never rewrites the host, the file or the mode.
        EXPECT_EQ(dialog.EditHost->text(), row.host);
        EXPECT_EQ(dialog.EditFile->text(), row.file);
        EXPECT_EQ(dialog.RadioGroup1ItemIndex(), row.mode);
    }
}

// A name holding a control character would open another file or lose the
// port: OK is held back with words, the field keeps what was typed.
TEST_F(DialogFixture, OkRefusesNamesWithControlCharacters) {
    struct Row {
        QString host, file, user, password;
        QString message; // empty: closes with OK
    };
    const QString tail = ", che nessun nome di file, host o utente può contenere: correggerlo.";
    // Covers carriage return and line feed, tab, U+007F and the C1 control U+0085. Each message
    // names the kind of character found. The password has its own message that names only a line
    // break or NUL, so a tab in it is accepted, as the last row shows.
    const Row rows[] = {
        {"", "/dati/quelvar\n_pazienti.fdb", "SYSDBA", "pw",
         "Il nome del file contiene un a capo" + tail},
        {"srv\r/3050", "/dati/A.FDB", "SYSDBA", "pw",
         "Il nome dell'host contiene un a capo" + tail},
        {"srv", "/dati/A\tB.FDB", "SYSDBA", "pw",
         "Il nome del file contiene una tabulazione" + tail},
        {"srv", QString("/dati/A") + QChar(0x7F) + ".FDB", "SYSDBA", "pw",
         "Il nome del file contiene il carattere di controllo U+007F" + tail},
        {"srv", QString("/dati/A") + QChar(0x85) + ".FDB", "SYSDBA", "pw",
         "Il nome del file contiene il carattere di controllo U+0085" + tail},
        {"", "/dati/A.FDB", "SYS\nDBA", "pw", "Il nome dell'utente contiene un a capo" + tail},
        {"", "/dati/A.FDB", "SYSDBA", "pw\nServer=altro",
         "La password contiene un a capo o un carattere NUL, che la connessione non può "
         "trasmettere: correggerla."},
        // Beyond ASCII is no control character; a tab in a password is its own.
        {"", QString::fromUtf8("/dati/Società è.FDB"), "SYSDBA", "p\tw", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE((row.host + "|" + row.file + "|" + row.user).toStdString());
        auto scripted = std::make_shared<ScriptedUiPrompts>();
        Dlg dialog(nullptr, scripted);
        dialog.show();
        // A row without a host runs in Locale mode so that the missing-host check does not fire.
        // The only message left is then the control-character one.
        dialog.SetRadioGroup1ItemIndex(row.host.isEmpty() ? Dlg::Locale : Dlg::Remoto);
        dialog.EditHost->setText(row.host);
        dialog.EditFile->setText(row.file);
        dialog.EditUt->setText(row.user);
        dialog.EditPwd->setText(row.password);
        dialog.OKBtn->click();
        // Exactly one message for a refused row and none for an accepted one.
        EXPECT_EQ(scripted->messages,
                  row.message.isEmpty() ? QStringList() : QStringList{row.message});
        EXPECT_EQ(dialog.isVisible(), !row.message.isEmpty());
        EXPECT_EQ(dialog.EditFile->text(), row.file);
        EXPECT_EQ(dialog.EditHost->text(), row.host);
    }
}

TEST_F(DialogFixture, ExecReturnsOkOnEnterOnceTheFieldsAreFilled) {
    // In Locale mode, with the user and password left as preset, a file name alone passes every
    // check. Return in the file field then reaches the default OK button, and exec() returns mrOK.
    dlg.EditFile->setText("/dati/A.FDB");
    EXPECT_EQ(ExecWithKey(dlg.EditFile, Qt::Key_Return), Dlg::mrOK);
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(DialogFixture, EscCancelButtonAndCloseBoxGiveCancelWithoutChecks) {
    struct Row {
        const char* how;
        std::function<void(Dlg&)> close;
    };
    const Row rows[] = {
        {"Esc", [](Dlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"Annulla", [](Dlg& d) { d.CancelBtn->click(); }},
        {"close box", [](Dlg& d) { d.close(); }},
    };
    for (const Row& row : rows) {
        auto scripted = std::make_shared<ScriptedUiPrompts>();
        Dlg dialog(nullptr, scripted);
        dialog.show();
        // If any of the three ways out went through OK's checks, a message would be recorded and
        // the dialog would stay open, so both checks below would catch it.
        dialog.SetRadioGroup1ItemIndex(Dlg::Remoto); // host and file empty: OK would refuse
        row.close(dialog);
        EXPECT_FALSE(dialog.isVisible()) << row.how;
        EXPECT_EQ(dialog.result(), Dlg::mrCancel) << row.how;
        EXPECT_TRUE(scripted->messages.isEmpty()) << row.how;
    }
    // The same Esc also ends a real exec() loop with mrCancel.
    EXPECT_EQ(ExecWithKey(&dlg, Qt::Key_Escape), Dlg::mrCancel);
}

TEST_F(DialogFixture, ChoosingLocaleEmptiesTheHostForGood) {
    Show();
    QTest::mouseClick(dlg.RadioGroup1Remoto, Qt::LeftButton);
    EXPECT_EQ(dlg.RadioGroup1ItemIndex(), Dlg::Remoto);
    dlg.EditHost->setText("srv");
    QTest::mouseClick(dlg.RadioGroup1Locale, Qt::LeftButton);
    EXPECT_EQ(dlg.RadioGroup1ItemIndex(), Dlg::Locale);
    EXPECT_TRUE(dlg.EditHost->text().isEmpty());
    // Switching back to Remoto does not bring back the host that choosing Locale cleared.
    QTest::mouseClick(dlg.RadioGroup1Remoto, Qt::LeftButton);
    EXPECT_TRUE(dlg.EditHost->text().isEmpty());
    // The mode enables and disables nothing.
    EXPECT_TRUE(dlg.EditHost->isEnabled());
    EXPECT_FALSE(dlg.EditHost->isReadOnly());
}

TEST_F(DialogFixture, ShowPutsABareFileIntoTheDatabaseFolderAndAPresetHostSelectsRemote) {
    struct Row {
        QString host, file, expectedFile;
        int expectedMode;
    };
    const QString sep = PathSeparator();
    // A bare local name gets the database folder and PathSeparator() put in front of it. A name
    // with either slash is left as it is, and an empty name stays empty. A preset host selects
    // Remoto, and then even a bare name is kept as typed.
    const Row rows[] = {
        {"", "ARCHIVIO.FDB", DatabaseFolder() + sep + "ARCHIVIO.FDB", Dlg::Locale},
        {"", "dati/ARCHIVIO.FDB", "dati/ARCHIVIO.FDB", Dlg::Locale},
        {"", "dati\\ARCHIVIO.FDB", "dati\\ARCHIVIO.FDB", Dlg::Locale},
        {"", "", "", Dlg::Locale},
        {"srv", "ARCHIVIO.FDB", "ARCHIVIO.FDB", Dlg::Remoto},
    };
    for (const Row& row : rows) {
        Dlg dialog(nullptr, prompts);
        // The fields are filled before show() because the folder and mode adjustments are made as
        // the dialog is shown.
        dialog.EditHost->setText(row.host);
        dialog.EditFile->setText(row.file);
        dialog.show();
        EXPECT_EQ(dialog.EditFile->text(), row.expectedFile) << row.file.toStdString();
        EXPECT_EQ(dialog.EditHost->text(), row.host);
        EXPECT_EQ(dialog.RadioGroup1ItemIndex(), row.expectedMode) << row.host.toStdString();
    }
}

TEST_F(DialogFixture, UserNameTypedInLowerCaseReadsBackInUpperCase) {
    Show();
    // Lower-case keys are stored in upper case.
    QTest::keyClicks(dlg.EditUt, "sysdba");
    EXPECT_EQ(dlg.EditUt->text(), "SYSDBA");
    // Typing in the middle keeps the cursor where the operator is typing.
    dlg.EditUt->setCursorPosition(3);
    QTest::keyClicks(dlg.EditUt, "xy");
    EXPECT_EQ(dlg.EditUt->text(), "SYSXYDBA");
    EXPECT_EQ(dlg.EditUt->cursorPosition(), 5);
}

TEST_F(DialogFixture, PasswordShowsAStarPerCharacterAndReadsBackAsTyped) {
    Show();
    dlg.EditPwd->setText("quillbore");
    QTest::keyClicks(dlg.EditPwd, "X1");
    EXPECT_EQ(dlg.EditPwd->text(), "quillboreX1");
    // 9 preset characters plus 2 typed make 11 stars. text() returns the mixed case as typed,
    // unlike the user field.
    EXPECT_EQ(dlg.EditPwd->displayText(), QString(11, QLatin1Char('*')));
}

TEST_F(DialogFixture, FileBrowserAnswerFillsFileAndSplitsNetworkPaths) {
    struct Row {
        std::optional<QString> chosen;
        QString expectedHost, expectedFile;
        int expectedMode;
    };
    // Each run starts in mode Locale with host "old" and file "prima.fdb".
    const Row rows[] = {
        {std::nullopt, "old", "prima.fdb", Dlg::Locale},
        {"/home/studio/db/A.FDB", "old", "/home/studio/db/A.FDB", Dlg::Locale},
        {"Z:\\Dati\\A.FDB", "old", "Z:\\Dati\\A.FDB", Dlg::Locale},
        {"\\\\SRV\\C\\Dati\\A.FDB", "SRV", "C:\\Dati\\A.FDB", Dlg::Remoto},
        {"\\\\SRV\\dati\\A.FDB", "SRV", "d:ati\\A.FDB", Dlg::Remoto},
        {"\\\\SRV\\c$\\A.FDB", "SRV", "c:$\\A.FDB", Dlg::Remoto},
        {"\\\\SRV\\c:\\A.FDB", "SRV", "c:\\A.FDB", Dlg::Remoto},
        {"\\\\SRV\\c", "SRV", "c:", Dlg::Remoto},
        {"\\\\SRV", "SRV", "", Dlg::Remoto},
    };
    for (const Row& row : rows) {
        auto scripted = std::make_shared<ScriptedUiPrompts>();
        // One queued answer per row, and one browse request is expected. A second request would
        // find no answer left.
        scripted->browseAnswers.push_back(row.chosen);
        Dlg dialog(nullptr, scripted);
        dialog.EditHost->setText("old");
        dialog.EditFile->setText("prima.fdb");
        dialog.SpeedButton1->click();
        const std::string what = row.chosen.value_or("(cancelled)").toStdString();
        EXPECT_EQ(scripted->browseRequests.size(), 1u) << what;
        EXPECT_EQ(dialog.EditHost->text(), row.expectedHost) << what;
        EXPECT_EQ(dialog.EditFile->text(), row.expectedFile) << what;
        EXPECT_EQ(dialog.RadioGroup1ItemIndex(), row.expectedMode) << what;
        EXPECT_TRUE(scripted->messages.isEmpty()) << what;
    }
}

TEST_F(DialogFixture, FileBrowserStartsInTheDatabaseFolderUnlessTheCallerSetOne) {
    // No folder is set on OpenDialog1, so the request starts in the database folder.
    dlg.SpeedButton1->click();
    ASSERT_EQ(prompts->browseRequests.size(), 1u);
    const FileBrowseRequest& first = prompts->browseRequests[0];
    EXPECT_EQ(first.initialFolder, DatabaseFolder());
    EXPECT_EQ(first.filter, "Database Sql (*.gdb *.fdb)");
    EXPECT_EQ(first.defaultSuffix, "fdb");

    Dlg source(nullptr, prompts);
    // A folder set on OpenDialog1 before the click is passed to the browser unchanged. Both
    // dialogs share prompts, so this is the second request recorded.
    source.OpenDialog1.initialFolder = "c:\\kardelo\\database";
    source.SpeedButton1->click();
    ASSERT_EQ(prompts->browseRequests.size(), 2u);
    EXPECT_EQ(prompts->browseRequests[1].initialFolder, "c:\\kardelo\\database");
}

TEST_F(DialogFixture, AddressButtonFillsHostAndAlwaysChoosesRemoteTcpIp) {
    struct Row {
        const char* what;
        QString name, address;
        bool nameThrows, addressThrows;
        QString expectedHost;
        int expectedMode, expectedProtocol;
    };
    // The computer name is passed to the address lookup even when empty, and whatever address
    // comes back, even an empty one, becomes the host, with Remoto and protocol index 0, TCP/IP.
    // If either lookup throws, host, mode and protocol are left untouched and no message is shown.
    const Row rows[] = {
        {"found", "STUDIO1", "192.168.1.20", false, false, "192.168.1.20", Dlg::Remoto, 0},
        {"long name", "", "10.0.0.5", false, false, "10.0.0.5", Dlg::Remoto, 0},
        {"nothing found", "STUDIO1", "", false, false, "", Dlg::Remoto, 0},
        {"name fails", "", "", true, false, "old", Dlg::Locale, -1},
        {"lookup fails", "STUDIO1", "", false, true, "old", Dlg::Locale, -1},
    };
    for (const Row& row : rows) {
        auto scripted = std::make_shared<ScriptedUiPrompts>();
        Dlg dialog(nullptr, scripted);
        dialog.EditHost->setText("old");
        QStringList asked;
        // Both lambdas capture row and asked by reference. Each dialog is destroyed at the end of
        // its iteration, while both objects are still alive.
        dialog.NameLookup.localComputerName = [&] {
            if (row.nameThrows)
                throw std::runtime_error("no name");
            return row.name;
        };
        dialog.NameLookup.firstIPv4Address = [&](const QString& name) {
            asked.append(name);
            if (row.addressThrows)
                throw std::runtime_error("no resolver");
            return row.address;
        };
        dialog.ButtonIp->click();
        EXPECT_EQ(dialog.EditHost->text(), row.expectedHost) << row.what;
        EXPECT_EQ(dialog.RadioGroup1ItemIndex(), row.expectedMode) << row.what;
        EXPECT_EQ(dialog.ComboBoxProt->currentIndex(), row.expectedProtocol) << row.what;
        // When the name lookup throws, the address lookup is not part of what this row checks.
        if (!row.nameThrows) {
            EXPECT_EQ(asked, QStringList{row.name}) << row.what;
        }
        EXPECT_TRUE(scripted->messages.isEmpty()) << row.what;
    }
}
