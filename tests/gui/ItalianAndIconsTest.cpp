// SPDX-License-Identifier: Apache-2.0

#include "ModalDriver.h"
#include "db/Connection.h"
#include "db/ConnectionParams.h"
#include "db/DbError.h"
#include "gui/ItalianTranslation.h"
#include "gui/PathLabel.h"
#include "gui/QtUiPrompts.h"
#include "support/TempFirebird.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {
// Italian for one test, whatever the other tests do.
class ItalianForTheTest {
public:
    // loaded() reports the qts() flag of the held ItalianLanguage's translations; the first test
    // stops on it with ASSERT, since every Italian Qt caption checked after it would fail anyway.
    bool loaded() const { return italian_.translations().qts(); }

private:
    // Held by value, so the language stays installed exactly as long as this helper lives; each
    // test creates it before building any dialog.
    ItalianLanguage italian_;
};

// Returns the box's button captions with the '&' mnemonic markers removed and sorted, so the
// comparison ignores the platform's button order; e.g. "&OK" and "&Annulla" give {"Annulla",
// "OK"}.
QStringList ButtonTexts(const QMessageBox& box) {
    QStringList out;
    for (QAbstractButton* b : box.buttons())
        out << b->text().remove('&');
    out.sort();
    return out;
}
} // namespace

TEST(ItalianWindow, QtsOwnButtonsAndFileDialogSpeakItalian) {
    ItalianForTheTest italian;
    ASSERT_TRUE(italian.loaded()) << "Qt's Italian translation (qt6-translations-l10n) is missing";
    QtUiPrompts prompts;

    QStringList confirmButtons, defaultButton;
    // One handler per box, in the order the two prompts below open them: the first records the
    // Confirm box's buttons and answers Cancel, the second records the AskWarning box's default
    // button and answers No, so both calls must return false.
    qvtest::ModalWatch<QMessageBox> boxes({
        [&](QMessageBox& box) {
            confirmButtons = ButtonTexts(box);
            box.button(QMessageBox::Cancel)->click();
        },
        [&](QMessageBox& box) {
            defaultButton << box.defaultButton()->text().remove('&');
            box.button(QMessageBox::No)->click();
        },
    });
    EXPECT_FALSE(prompts.Confirm(nullptr, "Desideri avviare la conversione"));
    EXPECT_FALSE(prompts.AskWarning(nullptr, "Il file di destinazione contiene già dati."));
    EXPECT_EQ(confirmButtons, QStringList({"Annulla", "OK"}));
    // The warning prompt's default is No, so pressing Enter on it declines.
    EXPECT_EQ(defaultButton, QStringList{"No"});

    // The file browser: its own buttons and labels.
    QFileDialog dialog;
    // The Qt-drawn dialog is used because its buttons are Qt widgets that findChildren can reach
    // and that take Qt's own translation.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList buttons;
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        buttons << b->text().remove('&');
    EXPECT_TRUE(buttons.contains("Apri")) << buttons.join(", ").toStdString();
    EXPECT_TRUE(buttons.contains("Annulla")) << buttons.join(", ").toStdString();
    // The default QLocale is Italian as well, so digit groups are separated by dots: 1234567
    // becomes "1.234.567".
    EXPECT_EQ(QLocale().toString(1234567), "1.234.567");
}

TEST(ItalianWindow, EachKindOfMessageHasItsIcon) {
    QtUiPrompts prompts;
    struct Case {
        MessageKind kind;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {MessageKind::Outcome, QMessageBox::Information},
        {MessageKind::Warning, QMessageBox::Warning},
        {MessageKind::Error, QMessageBox::Critical},
    };
    for (const Case& c : cases) {
        QMessageBox::Icon seen = QMessageBox::NoIcon;
        Qt::TextInteractionFlags flags;
        // A fresh ModalWatch for each case, holding one handler; it reads the icon and the text
        // flags before clicking Ok, which closes the box so ShowMessage can return.
        qvtest::ModalWatch<QMessageBox> boxes({[&](QMessageBox& box) {
            seen = box.icon();
            flags = box.textInteractionFlags();
            box.button(QMessageBox::Ok)->click();
        }});
        prompts.ShowMessage(nullptr, "testo", c.kind);
        // The kind is printed as an int so a failure tells which case broke.
        EXPECT_EQ(seen, c.icon) << int(c.kind);
        // The folder a message names can be copied.
        EXPECT_TRUE(flags & Qt::TextSelectableByMouse) << int(c.kind);
    }
    QMessageBox::Icon asked = QMessageBox::NoIcon;
    qvtest::ModalWatch<QMessageBox> boxes({[&](QMessageBox& box) {
        asked = box.icon();
        box.button(QMessageBox::Yes)->click();
    }});
    // Clicking Yes makes AskWarning return true, the opposite answer to the No given in the first
    // test.
    EXPECT_TRUE(prompts.AskWarning(nullptr, "Continuare?"));
    EXPECT_EQ(asked, QMessageBox::Warning);
}

// The core's messages reach the window already in Italian, through the
// translation files; the server's own words pass as the server gave them.
TEST(ItalianWindow, OurOwnMessagesAreWordedInItalianTheServersAreLeftAlone) {
    qvtest::TempFirebird fb;
    db::ConnectionParams params = db::ConnectionParams::parse(fb.params());
    // Points the parameters at a file that does not exist in the temporary server's directory, so
    // connect must fail with the server's own I/O error.
    params.set("Database", fb.dir() + "/none.fdb");
    db::Connection missing(params.toText());
    try {
        missing.connect();
        FAIL() << "a missing file opened";
    } catch (const db::DbError& e) {
        // The start is the core's Italian wording with the path; the server's English text follows
        // it unchanged, as the next check shows.
        EXPECT_TRUE(e.message().startsWith("Impossibile aprire il database \"" + fb.dir()))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("I/O error during \"open\" operation"))
            << e.message().toStdString();
    }
    // No DriverID in the parameters, so the message is wholly the core's own Italian text, with
    // nothing from a server.
    db::Connection noDriver("Database=x.fdb");
    try {
        noDriver.connect();
        FAIL() << "a connection without a driver opened";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "Impossibile collegarsi: i parametri di connessione non indicano "
                               "il driver (DriverID)");
    }
}

TEST(PathLabel, ALongPathGivesWayInTheMiddleSoTheFileNameStays) {
    const QString path = "/srv/studio/archivi/kardelo/installazione-principale/database/"
                         "copie-di-sicurezza/2026-12-13/Pazienti.fdb";
    // setFullText replaces the constructor's text; text() must return the full path at every
    // width, while shownText() holds only what fits.
    TPathLabel label("Selezionare il File");
    label.setFullText(path);
    struct Case {
        int width;
        bool whole;
    };
    // 220 and 160 are too narrow for the path and 2000 fits it; the wide case between two narrow
    // ones checks that the label returns to the whole text and drops its tooltip after having been
    // elided.
    const Case cases[] = {{220, false}, {2000, true}, {160, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        label.resize(c.width, 20);
        label.show();
        // Lets the resize and show events run so the label recomputes its shown text before it is
        // read.
        QApplication::processEvents();
        const QString shown = label.shownText();
        EXPECT_EQ(label.text(), path);
        if (c.whole) {
            EXPECT_EQ(shown, path);
            EXPECT_TRUE(label.toolTip().isEmpty());
        } else {
            EXPECT_TRUE(shown.endsWith("Pazienti.fdb")) << shown.toStdString();
            EXPECT_TRUE(shown.startsWith("/srv")) << shown.toStdString();
            // U+2026, the ellipsis, marks where the middle was cut, with the start and the file
            // name kept on either side.
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
            // The elided text must fit the label's width in the label's own font.
            EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), c.width);
            EXPECT_EQ(label.toolTip(), path);
        }
    }
}
