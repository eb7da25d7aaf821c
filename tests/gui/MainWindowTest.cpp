// SPDX-License-Identifier: Apache-2.0

#include "gui/MainWindow.h"
#include "ModalDriver.h"
#include "ScriptedUiPrompts.h"
#include "common/AppLocations.h"
#include "common/ProgramVersion.h"
#include "db/DateTimeFormat.h"
#include "db/Value.h"
#include "gui/OpenDatabaseDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Each test gets a new TForm1 built on ScriptedUiPrompts; the shared_ptr lets the test read the
// recorded messages and confirmations after the window used them. prompts is declared before form,
// so it is initialised first and can be passed to it.
struct WindowFixture : ::testing::Test {
    std::shared_ptr<ScriptedUiPrompts> prompts = std::make_shared<ScriptedUiPrompts>();
    TForm1 form{prompts};

    // Looks a child up by object name and returns null when none matches; with several matches
    // only one is returned, which is why the next test counts them.
    template <typename T = QObject> T* Find(const char* name) {
        return form.findChild<T*>(QLatin1String(name));
    }
    // Gives the visible caption of a label, button or action; any other object yields "(no text)",
    // so a wrong type shows up as a text mismatch instead of a crash.
    QString TextOf(QObject* object) {
        if (auto* label = qobject_cast<QLabel*>(object))
            return label->text();
        // As shown: the '&' only underlines the Alt letter.
        if (auto* button = qobject_cast<QAbstractButton*>(object))
            return QString(button->text()).remove('&');
        if (auto* action = qobject_cast<QAction*>(object))
            return action->text();
        return "(no text)";
    }
};
} // namespace

TEST_F(WindowFixture, EveryControlAndActionIsFoundByItsMemberName) {
    struct Row {
        const char* name;
        const char* className;
    };
    const Row rows[] = {
        {"PageControl1", "QTabWidget"},
        {"TabSheet2", "QWidget"},
        {"CoolBar1", "QFrame"},
        {"ToolBar1", "QToolBar"},
        {"ToolButton1", "QToolButton"},
        {"ToolButton4", "QFrame"},
        {"ToolButton2", "QToolButton"},
        {"ToolButton5", "QFrame"},
        {"LabelFile", "QLabel"},
        {"LabelGdb", "QLabel"},
        {"Button1", "QPushButton"},
        {"CBNote", "QCheckBox"},
        {"RichEdit1", "QTextEdit"},
        {"TabSheet1", "QWidget"},
        {"CoolBar2", "QFrame"},
        {"ToolBar2", "QToolBar"},
        {"ToolButton10", "QFrame"},
        {"ToolButton11", "QToolButton"},
        {"ToolButton12", "QToolButton"},
        {"Button2", "QPushButton"},
        {"TabSheet3", "QWidget"},
        {"Memo1", "QPlainTextEdit"},
        {"ActionList1", "QObject"},
        {"ActionChooseFilePdx", "QAction"},
        {"ActionChooseFileGdb", "QAction"},
        {"ActionAvvia", "QAction"},
    };
    for (const Row& row : rows) {
        // findChildren rather than findChild, so a duplicated object name fails the size check
        // instead of passing silently.
        const QList<QObject*> found = form.findChildren<QObject*>(QLatin1String(row.name));
        ASSERT_EQ(found.size(), 1) << row.name;
        // inherits compares class names up the hierarchy, so a subclass passes too; "QObject" for
        // ActionList1 accepts any object.
        EXPECT_TRUE(found[0]->inherits(row.className)) << row.name;
    }
    // Tool buttons sit in their tool bars, the bars in their cool bars, on their pages.
    EXPECT_TRUE(form.TabSheet2->isAncestorOf(form.CoolBar1));
    EXPECT_TRUE(form.CoolBar1->isAncestorOf(form.ToolBar1));
    EXPECT_TRUE(form.ToolBar1->isAncestorOf(form.ToolButton1));
    EXPECT_TRUE(form.TabSheet1->isAncestorOf(form.ToolBar2));
    EXPECT_TRUE(form.ToolBar2->isAncestorOf(form.ToolButton12));
    EXPECT_TRUE(form.TabSheet1->isAncestorOf(form.Button2));
    EXPECT_TRUE(form.TabSheet3->isAncestorOf(form.Memo1));
}

TEST_F(WindowFixture, CaptionsTextsAndHints) {
    struct Row {
        const char* name;
        QString text;
    };
    const Row rows[] = {
        {"ToolButton1", "Apri File Kardelo"},
        {"ActionChooseFilePdx", "File Kardelo"},
        {"ToolButton2", "Apri File Quelvar"},
        {"ActionChooseFileGdb", "Apri File Quelvar"},
        {"Button1", "Avvia Importazione Pazienti"},
        {"ActionAvvia", "Avvia Importazione Pazienti"},
        {"LabelFile", "Selezionare il File di Kardelo tramite il bottone Apri File Kardelo"},
        {"LabelGdb", "Selezionare il File di Quelvar tramite il bottone Apri File Quelvar"},
        {"CBNote", "Converti le Note du Kardelo come Diario Clinico dell'ultima cartella clinica"},
        {"ToolButton11", "Apri Config Kardelo"},
        {"ToolButton12", "Apri Config Quelvar"},
        {"Button2", "Importa Elenco Prestazioni"},
        {"LabelCfgKD",
         "Selezionare la configurazione di Kardelo tramite il bottone Apri Config Kardelo"},
        {"LabelCfgQV",
         "Selezionare la configurazione di Quelvar tramite il bottone Apri Config Quelvar"},
    };
    // A missing name gives a null pointer, which TextOf answers with "(no text)", so the
    // comparison fails with the row's name.
    for (const Row& row : rows)
        EXPECT_EQ(TextOf(Find(row.name)), row.text) << row.name;

    struct Hint {
        QAction* action;
        QAbstractButton* button;
        QString hint;
    };
    // Each button carries the same hint as its action, checked on both sides.
    const Hint hints[] = {
        {form.ActionChooseFilePdx, form.ToolButton1, "Apri il file del gestionale Vindel"},
        {form.ActionChooseFileGdb, form.ToolButton2, "Importa in un file di Quelvar esistente"},
        {form.ActionAvvia, form.Button1, "Avvia l'importazione dati"},
    };
    for (const Hint& h : hints) {
        EXPECT_EQ(h.action->toolTip(), h.hint);
        EXPECT_EQ(h.button->toolTip(), h.hint);
    }
    EXPECT_EQ(form.windowTitle(), "Importazione dati da Kardelo verso Quelvar");
    EXPECT_TRUE(form.LabelFile->font().bold());
    EXPECT_TRUE(form.LabelGdb->font().bold());
    EXPECT_TRUE(form.Button1->font().bold());
}

TEST_F(WindowFixture, PagesInOrderStartingOnPatientFiles) {
    const std::pair<QWidget*, QString> pages[] = {
        {form.TabSheet2, "File Pazienti"},
        {form.TabSheet1, "Elenco Prestazioni"},
        {form.TabSheet3, "Agenda"},
    };
    ASSERT_EQ(form.PageControl1->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form.PageControl1->widget(i), pages[i].first) << i;
        EXPECT_EQ(form.PageControl1->tabText(i), pages[i].second) << i;
    }
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    // Moving to the third page and calling FormCreate again shows that FormCreate itself brings
    // the first page back, not only the constructor.
    form.PageControl1->setCurrentIndex(2);
    form.FormCreate();
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
}

TEST_F(WindowFixture, FixedSizesAndPositions) {
    form.show();
    // A page is laid out once it has been shown.
    for (int page : {2, 1, 0}) {
        form.PageControl1->setCurrentIndex(page);
        QCoreApplication::processEvents();
    }
    // The window has one fixed size: minimum and maximum both equal 582x404, and it has no
    // maximize button.
    EXPECT_EQ(form.size(), QSize(582, 404));
    EXPECT_EQ(form.minimumSize(), QSize(582, 404));
    EXPECT_EQ(form.maximumSize(), QSize(582, 404));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.PageControl1->geometry(), form.rect());
    // The window must be centred on its screen's available area within 2 pixels, measured as the
    // sum of the x and y offsets.
    const QPoint offCentre = form.geometry().center() - form.screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);

    struct Row {
        QWidget* widget;
        QRect geometry; // in the page's coordinates
    };
    // Button1 lies on TabSheet2 and Button2 on TabSheet1, each with coordinates relative to its
    // page.
    const Row rows[] = {
        {form.Button1, {8, 92, 201, 25}},
        {form.Button2, {16, 40, 161, 25}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.widget->geometry(), row.geometry) << row.widget->objectName().toStdString();
    EXPECT_EQ(form.LabelFile->pos(), QPoint(8, 47));
    EXPECT_EQ(form.LabelGdb->pos(), QPoint(8, 67));
    // Tool buttons keep their designed size unless the caption needs more room.
    const std::pair<QToolButton*, int> toolButtons[] = {{form.ToolButton1, 85},
                                                        {form.ToolButton2, 85},
                                                        {form.ToolButton11, 99},
                                                        {form.ToolButton12, 99}};
    for (const auto& [button, designed] : toolButtons) {
        const std::string name = button->objectName().toStdString();
        EXPECT_EQ(button->height(), 21) << name;
        EXPECT_GE(button->width(), designed) << name;
        // A tool button may exceed its designed width only to fit its caption.
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text())) << name;
        // The button's bottom-right pixel, mapped into the window, must lie inside it, so no tool
        // button is clipped by the window's edge.
        EXPECT_TRUE(form.rect().contains(
            button->mapTo(&form, QRect(QPoint(0, 0), button->size()).bottomRight())))
            << name;
    }
    // The instructions run along the bottom of the page, inside its border.
    const QRect rich = form.RichEdit1->geometry();
    EXPECT_EQ(rich.height(), 198);
    // QRect::bottom() is inclusive, so bottom() + 1 is the first row below the box and 8 pixels
    // must remain to the page's edge; e.g. a page 300 high needs bottom() == 291.
    EXPECT_EQ(rich.bottom() + 1 + 8, form.TabSheet2->height());
    EXPECT_GE(rich.top(), form.CBNote->geometry().bottom());
    // The agenda text fills its whole page.
    EXPECT_EQ(form.Memo1->geometry(), form.TabSheet3->rect());
    EXPECT_GT(form.Memo1->width(), 500);
}

TEST_F(WindowFixture, StartState) {
    // The import starts disabled while both open actions are enabled, and the notes option starts
    // checked.
    EXPECT_TRUE(form.CBNote->isChecked());
    EXPECT_FALSE(form.ActionAvvia->isEnabled());
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_TRUE(form.ActionChooseFilePdx->isEnabled());
    EXPECT_TRUE(form.ActionChooseFileGdb->isEnabled());
    // The path in step 5 stays on one line.
    EXPECT_EQ(form.RichEdit1->document()->blockCount(), 12);
    // As given, nothing invisible added.
    EXPECT_EQ(form.RichEdit1->toPlainText(),
              "Operazioni per l'importazione del File Pazienti 1 di Kardelo:\n"
              "1) Da Quelvar creare un nuovo file pazienti\n"
              "2) Aprire il file di Kardelo chiamato Pazienti.fdb\n"
              "3) Aprire il file di Quelvar appena creato\n"
              "4) Cliccare su Avvia importazione pazienti.\n"
              "5) Se sono state introdotti delle immagini copiare ed incollare la cartella "
              "immagini da c:\\Kardelo\\Database a c:\\Brenmar\\Quelvar\\Database\n"
              "\n"
              "Operazioni per l'importazione del File Pazienti 2 di Kardelo:\n"
              "1) Da Quelvar creare un nuovo file pazienti\n"
              "2) Aprire il file di Kardelo chiamato Pazienti1.fdb\n"
              "3) Aprire il file di Quelvar appena creato\n"
              "4) Cliccare su Avvia importazione pazienti.");
    // The agenda text ends with a newline, so its document holds an empty fourth block after the
    // three lines.
    EXPECT_EQ(form.Memo1->document()->blockCount(), 4);
    EXPECT_EQ(form.Memo1->toPlainText(),
              "L'agenda non deve essere convertita.\n"
              "Copiare il file agenda.fdb dalla cartella c:\\kardelo\\database ed incollarlo "
              "nella cartella c:\\brenmar\\quelvar\\database.\n"
              "Quindi aprire la configurazione di Quelvar e nel file agenda indicare il file "
              "agenda.fdb al posto di agenda.gdb\n");
    // Building the window must not show any message through the prompts.
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(WindowFixture, ButtonsTriggerTheirActionsAndFollowThem) {
    // The open flows show their dialog: each is cancelled.
    const auto cancel = [](TOpenDatabaseDlg& d) { d.CancelBtn->click(); };
    // Three TOpenDatabaseDlg boxes are expected across the clicks below, each cancelled; shown()
    // at the end checks that exactly three appeared.
    qvtest::ModalWatch<TOpenDatabaseDlg> dialogs({cancel, cancel, cancel});
    struct Row {
        QAbstractButton* button;
        QAction* action;
    };
    const Row rows[] = {
        {form.ToolButton1, form.ActionChooseFilePdx},
        {form.ToolButton2, form.ActionChooseFileGdb},
        {form.Button1, form.ActionAvvia},
    };
    for (const Row& row : rows) {
        const QString caption = row.button->text();
        // Enabling and then disabling the action must do the same to its button, showing the
        // button follows the action's state and not only its trigger.
        row.action->setEnabled(true);
        EXPECT_TRUE(row.button->isEnabled()) << caption.toStdString();
        QSignalSpy triggered(row.action, &QAction::triggered);
        row.button->click();
        EXPECT_EQ(triggered.count(), 1) << caption.toStdString();
        row.action->setEnabled(false);
        EXPECT_FALSE(row.button->isEnabled()) << caption.toStdString();
        // A change of the action keeps the button's own caption.
        EXPECT_EQ(row.button->text(), caption);
    }
    // ToolButton11 is not in the table above; its clicked signal is counted directly.
    QSignalSpy pricesConfig(form.ToolButton11, &QToolButton::clicked);
    form.ToolButton11->click();
    EXPECT_EQ(pricesConfig.count(), 1);
    EXPECT_EQ(dialogs.shown(), 3);
    // The import's confirmation was answered Cancel.
    ASSERT_EQ(prompts->confirmations.size(), 1);
    // ScriptedUiPrompts answered the one confirmation with Cancel, so the import did not run; its
    // text starts with the question followed by a blank line.
    EXPECT_TRUE(prompts->confirmations[0].startsWith("Desideri avviare la conversione\n\n"));
}

// Everything can be done from the keyboard: Alt letters on the main
// buttons, texts to read that Tab leaves instead of typing into.
TEST_F(WindowFixture, TheKeyboardReachesEverythingAndTypesIntoNothingToRead) {
    // Alt+K and Alt+Q each appear twice: on ToolButton1 and ToolButton11, and on ToolButton2 and
    // ToolButton12.
    const std::pair<QAbstractButton*, Qt::Key> letters[] = {
        {form.ToolButton1, Qt::Key_K},  {form.ToolButton2, Qt::Key_Q},
        {form.Button1, Qt::Key_A},      {form.ButtonProva, Qt::Key_P},
        {form.CBNote, Qt::Key_N},       {form.ToolButton11, Qt::Key_K},
        {form.ToolButton12, Qt::Key_Q}, {form.Button2, Qt::Key_I},
    };
    for (const auto& [button, key] : letters)
        EXPECT_EQ(button->shortcut(), QKeySequence(Qt::ALT | key))
            << button->objectName().toStdString();
    form.show();
    form.activateWindow();
    // Key events go to the focus widget of the active window, so the window must be active before
    // keys are sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const std::pair<int, QWidget*> texts[] = {{0, form.RichEdit1}, {2, form.Memo1}};
    for (const auto& [page, text] : texts) {
        SCOPED_TRACE(text->objectName().toStdString());
        form.PageControl1->setCurrentIndex(page);
        QCoreApplication::processEvents();
        text->setFocus();
        ASSERT_TRUE(text->hasFocus());
        // Both texts are joined, so typing that lands in either of them is caught, not only in the
        // focused one.
        const QString before = form.RichEdit1->toPlainText() + form.Memo1->toPlainText();
        QTest::keyClicks(text, "x");
        // Tab must move focus on instead of inserting a tab character into the text.
        QTest::keyClick(text, Qt::Key_Tab);
        EXPECT_EQ(form.RichEdit1->toPlainText() + form.Memo1->toPlainText(), before);
        EXPECT_FALSE(text->hasFocus()) << "Tab stayed in the text";
    }
}

TEST(WindowStart, ColonTimeSeparatorBecomesADotOthersStay) {
    struct Row {
        QChar initial;
        QChar expected;
        const char* noteTime; // a time as the notes conversion writes it
    };
    const Row rows[] = {{':', '.', "14.30.05"}, {'.', '.', "14.30.05"}, {'-', '-', "14-30-05"}};
    for (const Row& row : rows) {
        // The time format and separator are process-wide settings, set again before each window so
        // every row starts from the same state; reset at the end leaves defaults for later tests.
        db::DateTimeFormat::setTimeFormat("HH:mm:ss");
        db::DateTimeFormat::setTimeSeparator(row.initial);
        TForm1 form(std::make_shared<ScriptedUiPrompts>());
        // Building TForm1 turns a ':' separator into '.', while '.' and '-' stay; e.g. '-' makes
        // 14:30:05 read "14-30-05".
        EXPECT_EQ(db::DateTimeFormat::timeSeparator(), row.expected)
            << QString(row.initial).toStdString();
        EXPECT_EQ(db::Value::fromTime(QTime(14, 30, 5)).asText(), row.noteTime);
    }
    db::DateTimeFormat::reset();
}

TEST(WindowStart, OwnsThePriceStructureAndClosedConnections) {
    TForm1 form(std::make_shared<ScriptedUiPrompts>());
    ASSERT_NE(form.ps, nullptr);
    // The price structure starts with a final price whose raw value is zero.
    EXPECT_EQ(form.ps->PrezzoFinale().raw(), 0);
    for (db::Connection* c : {&form.IBDatabaseFile, &form.IBDatabaseConfigQV, &form.IBDatabaseKD,
                              &form.IBDatabaseCfgKD})
        EXPECT_FALSE(c->connected());
    // Every connection logs in as the administrator until an open flow names a database.
    EXPECT_EQ(form.IBDatabaseKD.param("user_name"), "sysdba");
    EXPECT_TRUE(form.IBDatabaseKD.param("Database").isEmpty());
    // The window's IBDatabaseFile is the very object held by Module(), compared by address, not an
    // equal copy.
    EXPECT_EQ(&form.IBDatabaseFile, &form.Module().IBDatabaseFile);
}

// A path in the instructions is never cut across two lines of the box.
TEST_F(WindowFixture, PathsInTheInstructionsStayOnOneLine) {
    form.show();
    const std::pair<int, QTextDocument*> texts[] = {{0, form.RichEdit1->document()},
                                                    {2, form.Memo1->document()}};
    int lines = 0;
    for (const auto& [page, document] : texts) {
        form.PageControl1->setCurrentIndex(page);
        QCoreApplication::processEvents();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            // Walks each visual line of the laid-out block; a line ending in "c:" or starting with
            // a backslash means a path was split by the wrap.
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                // trimmed drops the spaces left at a wrap point before the ends are checked.
                const QString shown =
                    block.text().mid(line.textStart(), line.textLength()).trimmed();
                EXPECT_FALSE(shown.endsWith("c:", Qt::CaseInsensitive) || shown.startsWith('\\'))
                    << shown.toStdString();
                ++lines;
            }
        }
    }
    // The long lines did wrap: the check above looked at real breaks.
    EXPECT_GT(lines, 12 + 4);
    // What is shown, and copied, holds each path as it is.
    for (const QString& path : {"c:\\Kardelo\\Database", "c:\\Brenmar\\Quelvar\\Database"})
        EXPECT_TRUE(form.RichEdit1->toPlainText().contains(path)) << path.toStdString();
    for (const QString& path : {"c:\\kardelo\\database", "c:\\brenmar\\quelvar\\database"})
        EXPECT_TRUE(form.Memo1->toPlainText().contains(path)) << path.toStdString();
    // Selecting everything checks the text a copy would take, not only toPlainText, for the U+2060
    // character.
    form.RichEdit1->selectAll();
    EXPECT_FALSE(form.RichEdit1->textCursor().selectedText().contains(QChar(0x2060)));
}

// The window says where it reads config.ini from and which build it is,
// beside its tabs and without taking their room; the whole path is in the
// tooltip.
TEST_F(WindowFixture, SaysWhereItReadsItsSettingsFromAndItsVersion) {
    auto* tabs = Find<QTabWidget>("PageControl1");
    auto* label = Find<QLabel>("SettingsLabel");
    ASSERT_NE(label, nullptr);
    // As the tab widget's corner widget, the label sits beside the tab bar without taking a page's
    // room.
    EXPECT_EQ(tabs->cornerWidget(), label);
    // The tooltip shows this path in full; the label's own text may shorten it but must still end
    // with the file name and the version, joined by " · v".
    const QString settings = AppLocations::Current().ConfigIni();
    EXPECT_EQ(label->toolTip(),
              "Impostazioni lette da " + settings + "\nQVImpKardelo versione " + programVersion());
    // The file's name and the version stay in sight, however long the path.
    EXPECT_TRUE(label->text().endsWith("config.ini · v" + programVersion()))
        << label->text().toStdString();
    // The tab bar and the label, at their preferred widths, must fit together in the window's
    // width.
    EXPECT_LE(tabs->tabBar()->sizeHint().width() + label->sizeHint().width(), form.width());
}
