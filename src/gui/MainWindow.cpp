// SPDX-License-Identifier: Apache-2.0

#include "gui/MainWindow.h"

#include "addressing/DbParams.h"
#include "common/AppLocations.h"
#include "common/ProgramVersion.h"
#include "db/DbError.h"
#include "gui/ActionBinding.h"
#include "gui/BackgroundImport.h"
#include "gui/GuardText.h"
#include "gui/ImportProgressDlg.h"
#include "gui/ImportSummaryDlg.h"
#include "gui/OpenDatabaseDlg.h"
#include "gui/OperatorText.h"
#include "gui/OutcomeText.h"
#include "gui/PasswordOrigin.h"
#include "gui/PathLabel.h"
#include "gui/QtUiPrompts.h"
#include "gui/RunReport.h"
#include "gui/WholePaths.h"
#include "gui/WindowPlacement.h"
#include "migration/guards/GuardError.h"
#include "migration/guards/PatientTargetChecks.h"
#include "migration/report/ReportFile.h"
#include "migration/run/AdminLogin.h"
#include "migration/run/ImportOutcome.h"
#include "migration/run/TrialCopyFailed.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Margin in pixels between the patient page's edge and what stands on it, including the fixed
// positions of the two buttons and the check box.
constexpr int PatientPageBorder = 8;
// Height of the frames round both tool bars.
constexpr int CoolBarHeight = 27;

// The settings file and the version in the given room: the path gives way in
// the middle, then the heading, so that the file's name and the version stay.
QString SettingsCorner(const QFontMetrics& metrics, int room, const QString& settings) {
    const QString heading = TForm1::tr("Impostazioni: ");
    const QString version = TForm1::tr(" · v%1").arg(programVersion());
    const QString name = QFileInfo(settings).fileName();
    // The heading is tried first, then dropped; the first attempt whose elided path still ends
    // with the file name is used.
    for (const QString& before : {heading, QString()}) {
        const QString path = metrics.elidedText(settings, Qt::ElideMiddle,
                                                room - metrics.horizontalAdvance(before + version));
        if (path.endsWith(name))
            return before + path + version;
    }
    // When even the bare file name will not fit, a fixed prefix stands for the whole folder, and
    // the text may run past the room.
    return QStringLiteral("…/") + name + version;
}

template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The action's parent is the list object, a child of the window, so the action is deleted with the
// window.
QAction* NewAction(QObject* list, const char* name, const QString& caption, const QString& hint) {
    auto* action = new QAction(caption, list);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    return action;
}

QFrame* NewCoolBar(QWidget* page, const char* name) {
    // A raised panel that frames a tool bar.
    QFrame* bar = Named(new QFrame(page), name);
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFrameShadow(QFrame::Raised);
    return bar;
}

// The tool bar is fixed, text-only, and fills its frame through a layout with 2-pixel margins, so
// placing the frame places the bar.
QToolBar* NewToolBar(QFrame* coolBar, const char* name) {
    QToolBar* bar = Named(new QToolBar(coolBar), name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setMovable(false);
    bar->setFloatable(false);
    auto* layout = new QVBoxLayout(coolBar);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(bar);
    return bar;
}

QToolButton* AddToolButton(QToolBar* bar, const char* name, int width) {
    QToolButton* button = Named(new QToolButton(bar), name);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Wider than designed only when this platform's font needs it for the caption.
    button->setMinimumSize(width, 21);
    // Height fixed at 21 pixels, the same as the separators, so the row stays even.
    button->setMaximumHeight(21);
    bar->addWidget(button);
    return button;
}

QFrame* AddSeparator(QToolBar* bar, const char* name) {
    QFrame* separator = Named(new QFrame(bar), name);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    // 8 by 21 pixels, to match the buttons' height.
    separator->setFixedSize(8, 21);
    bar->addWidget(separator);
    return separator;
}

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

QString Lines(const QStringList& lines) {
    return lines.join(QLatin1Char('\n'));
}

// Instructions to read: Tab moves on instead of typing into them.
template <typename Edit> void MakeReadOnlyText(Edit* edit) {
    edit->setReadOnly(true);
    edit->setTabChangesFocus(true);
    edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}
} // namespace

// Builds the three pages, the actions they share and the settings corner. The window is fixed at
// 582 by 404 with only a title and a close button. Prompts default to the Qt-based ones when none
// is given, so every later call through prompts_ has an object.
TForm1::TForm1(std::shared_ptr<UiPrompts> prompts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      IBDatabaseFile(module_.IBDatabaseFile), IBDatabaseConfigQV(module_.IBDatabaseConfigQV),
      IBDatabaseKD(module_.IBDatabaseKD), IBDatabaseCfgKD(module_.IBDatabaseCfgKD),
      prompts_(prompts ? std::move(prompts) : std::make_shared<QtUiPrompts>()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("Importazione dati da Kardelo verso Quelvar"));
    setFixedSize(582, 404);
    // The positions were laid out for a small 8-point font.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    // The actions come first because the patient page binds its buttons to them; the tab widget
    // comes before the pages that are added to it.
    CreateActions();
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    CreatePatientFilePage();
    CreatePriceListPage();
    CreateAgendaPage();
    // Where the settings come from: beside the program, or the user's own
    // with the system's defaults behind it; and which build this is. The tabs
    // keep their room, the path gives way in the middle, the version stays.
    const AppLocations where = AppLocations::Current();
    const QString settings = where.ConfigIni();
    SettingsLabel = Named(new QLabel(PageControl1), "SettingsLabel");
    const QFontMetrics metrics = SettingsLabel->fontMetrics();
    // The corner gets the window width less the tab bar and 22 pixels: at 582 wide with a
    // 300-pixel tab bar, that is 260 pixels.
    SettingsLabel->setText(SettingsCorner(
        metrics, width() - PageControl1->tabBar()->sizeHint().width() - 22, settings));
    QStringList tip{tr("Impostazioni lette da %1").arg(settings)};
    // One tooltip line for each path that SystemConfigInisThere returns, after the line for the
    // user's settings file.
    for (const QString& defaults : where.SystemConfigInisThere())
        tip << tr("Valori predefiniti per tutti gli account letti da %1").arg(defaults);
    tip << tr("QVImpKardelo versione %1").arg(programVersion());
    SettingsLabel->setToolTip(tip.join(QLatin1Char('\n')));
    SettingsLabel->setContentsMargins(0, 0, 6, 0);
    PageControl1->setCornerWidget(SettingsLabel);
    // FormCreate runs last, once every widget exists, because it selects the first tab.
    FormCreate();
}

void TForm1::CreateActions() {
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    ActionChooseFilePdx = NewAction(ActionList1, "ActionChooseFilePdx", tr("File Kardelo"),
                                    tr("Apri il file del gestionale Vindel"));
    ActionChooseFileGdb = NewAction(ActionList1, "ActionChooseFileGdb", tr("Apri File Quelvar"),
                                    tr("Importa in un file di Quelvar esistente"));
    ActionAvvia = NewAction(ActionList1, "ActionAvvia", tr("Avvia Importazione Pazienti"),
                            tr("Avvia l'importazione dati"));
    ActionProva = NewAction(ActionList1, "ActionProva", tr("Prova Importazione"),
                            tr("Prova l'importazione senza scrivere nulla nel file di Quelvar"));
    // Neither patient file is open yet.
    ActionAvvia->setEnabled(false);
    ActionProva->setEnabled(false);

    connect(ActionChooseFilePdx, &QAction::triggered, this, &TForm1::ActionChooseFilePdxExecute);
    connect(ActionChooseFileGdb, &QAction::triggered, this, &TForm1::ActionChooseFileGdbExecute);
    connect(ActionAvvia, &QAction::triggered, this, &TForm1::ActionAvviaExecute);
    connect(ActionProva, &QAction::triggered, this, &TForm1::ActionProvaExecute);
}

void TForm1::CreatePatientFilePage() {
    TabSheet2 = Named(new QWidget, "TabSheet2");
    PageControl1->addTab(TabSheet2, tr("File Pazienti"));
    // The page has no layout: its children sit at computed positions, and eventFilter places them
    // again whenever the page is resized.
    TabSheet2->installEventFilter(this);

    CoolBar1 = NewCoolBar(TabSheet2, "CoolBar1");
    ToolBar1 = NewToolBar(CoolBar1, "ToolBar1");
    ToolButton1 = AddToolButton(ToolBar1, "ToolButton1", 85);
    // The buttons' own captions carry the keyboard's Alt letters.
    BindButtonToAction(ToolButton1, ActionChooseFilePdx, tr("Apri File &Kardelo"));
    ToolButton4 = AddSeparator(ToolBar1, "ToolButton4");
    ToolButton2 = AddToolButton(ToolBar1, "ToolButton2", 85);
    BindButtonToAction(ToolButton2, ActionChooseFileGdb, tr("Apri File &Quelvar"));
    ToolButton5 = AddSeparator(ToolBar1, "ToolButton5");

    LabelFile =
        Named(new TPathLabel(PromptText(OpenedFile::SourcePatients), TabSheet2), "LabelFile");
    LabelFile->setFont(Bold(LabelFile->font()));
    LabelGdb = Named(new TPathLabel(PromptText(OpenedFile::TargetPatients), TabSheet2), "LabelGdb");
    LabelGdb->setFont(Bold(LabelGdb->font()));

    Button1 = Named(new QPushButton(TabSheet2), "Button1");
    Button1->setFont(Bold(Button1->font()));
    // The start and trial buttons keep these fixed positions; PlacePatientFilePage does not move
    // them.
    Button1->setGeometry(PatientPageBorder + 0, PatientPageBorder + 84, 201, 25);
    BindButtonToAction(Button1, ActionAvvia, tr("&Avvia Importazione Pazienti"));
    ButtonProva = Named(new QPushButton(TabSheet2), "ButtonProva");
    ButtonProva->setGeometry(PatientPageBorder + 209, PatientPageBorder + 84, 161, 25);
    BindButtonToAction(ButtonProva, ActionProva, tr("&Prova Importazione"));

    CBNote = Named(
        new QCheckBox(tr("Converti le &Note du Kardelo come Diario Clinico dell'ultima cartella "
                         "clinica"),
                      TabSheet2),
        "CBNote");
    CBNote->move(PatientPageBorder + 8, PatientPageBorder + 120);
    // Sized to its long caption, since no layout sizes it.
    CBNote->adjustSize();
    CBNote->setChecked(true);

    RichEdit1 = Named(new QTextEdit(TabSheet2), "RichEdit1");
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setPlainText(Lines({
        tr("Operazioni per l'importazione del File Pazienti 1 di Kardelo:"),
        tr("1) Da Quelvar creare un nuovo file pazienti"),
        tr("2) Aprire il file di Kardelo chiamato Pazienti.fdb"),
        tr("3) Aprire il file di Quelvar appena creato"),
        tr("4) Cliccare su Avvia importazione pazienti."),
        // One line, wrapped by the box between words: a path cut in two
        // reads as two folders.
        tr("5) Se sono state introdotti delle immagini copiare ed incollare la cartella immagini "
           "da c:\\Kardelo\\Database a c:\\Brenmar\\Quelvar\\Database"),
        QString(),
        tr("Operazioni per l'importazione del File Pazienti 2 di Kardelo:"),
        tr("1) Da Quelvar creare un nuovo file pazienti"),
        tr("2) Aprire il file di Kardelo chiamato Pazienti1.fdb"),
        tr("3) Aprire il file di Quelvar appena creato"),
        tr("4) Cliccare su Avvia importazione pazienti."),
    }));
    MakeReadOnlyText(RichEdit1);
    new WholePaths(RichEdit1, RichEdit1->document());
}

void TForm1::CreatePriceListPage() {
    TabSheet1 = Named(new QWidget, "TabSheet1");
    PageControl1->addTab(TabSheet1, tr("Elenco Prestazioni"));
    // The same resize filter as the patient page, for the configuration labels and the tool-bar
    // frame.
    TabSheet1->installEventFilter(this);

    CoolBar2 = NewCoolBar(TabSheet1, "CoolBar2");
    ToolBar2 = NewToolBar(CoolBar2, "ToolBar2");
    ToolButton10 = AddSeparator(ToolBar2, "ToolButton10");
    ToolButton11 = AddToolButton(ToolBar2, "ToolButton11", 99);
    ToolButton11->setText(tr("Apri Config &Kardelo"));
    // ToolButton11 opens the Kardelo configuration through ToolButton3Click, and ToolButton12
    // opens the Quelvar one through ToolButton6Click; the numbers in the names do not match.
    connect(ToolButton11, &QToolButton::clicked, this, &TForm1::ToolButton3Click);
    ToolButton12 = AddToolButton(ToolBar2, "ToolButton12", 99);
    ToolButton12->setText(tr("Apri Config &Quelvar"));
    connect(ToolButton12, &QToolButton::clicked, this, &TForm1::ToolButton6Click);

    Button2 = Named(new QPushButton(tr("&Importa Elenco Prestazioni"), TabSheet1), "Button2");
    // Placed under the tool-bar frame, which PlacePriceListPage keeps in the top 27 pixels.
    Button2->setGeometry(16, 40, 161, 25);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    // Which configurations the import will read and replace.
    LabelCfgKD =
        Named(new TPathLabel(PromptText(OpenedFile::SourceConfig), TabSheet1), "LabelCfgKD");
    LabelCfgKD->setFont(Bold(LabelCfgKD->font()));
    LabelCfgQV =
        Named(new TPathLabel(PromptText(OpenedFile::TargetConfig), TabSheet1), "LabelCfgQV");
    LabelCfgQV->setFont(Bold(LabelCfgQV->font()));
}

void TForm1::CreateAgendaPage() {
    TabSheet3 = Named(new QWidget, "TabSheet3");
    PageControl1->addTab(TabSheet3, tr("Agenda"));
    Memo1 = Named(new QPlainTextEdit(TabSheet3), "Memo1");
    Memo1->setPlainText(Lines({
        tr("L'agenda non deve essere convertita."),
        tr("Copiare il file agenda.fdb dalla cartella c:\\kardelo\\database ed incollarlo "
           "nella cartella c:\\brenmar\\quelvar\\database."),
        tr("Quindi aprire la configurazione di Quelvar e nel file agenda indicare il file "
           "agenda.fdb al posto di agenda.gdb"),
        QString(),
    }));
    MakeReadOnlyText(Memo1);
    new WholePaths(Memo1, Memo1->document());
    // The agenda page is sized by its layout, so it needs no resize filter.
    auto* layout = new QVBoxLayout(TabSheet3);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
}

// Lays out the patient page from its current size. The tool bar and the two file labels run across
// the width at fixed offsets, and the instructions are anchored to the bottom.
void TForm1::PlacePatientFilePage() {
    const int b = PatientPageBorder;
    // On a 574-pixel page the width is 558.
    const int width = TabSheet2->width() - 2 * b;
    CoolBar1->setGeometry(b, b, width, CoolBarHeight);
    LabelFile->setGeometry(b, b + 39, width, LabelFile->sizeHint().height());
    LabelGdb->setGeometry(b, b + 59, width, LabelGdb->sizeHint().height());
    constexpr int RichEditHeight = 198;
    // The instructions are 198 pixels high, with their bottom one border above the page's bottom:
    // on a 370-pixel page they start at y = 164. Their width is capped at 558.
    RichEdit1->setGeometry(b, TabSheet2->height() - b - RichEditHeight, qMin(width, 558),
                           RichEditHeight);
}

void TForm1::PlacePriceListPage() {
    // The tool-bar frame spans the whole page with no border. The labels keep 16-pixel margins,
    // like Button2's left edge.
    CoolBar2->setGeometry(0, 0, TabSheet1->width(), CoolBarHeight);
    const int width = TabSheet1->width() - 2 * 16;
    LabelCfgKD->setGeometry(16, 78, width, LabelCfgKD->sizeHint().height());
    LabelCfgQV->setGeometry(16, 98, width, LabelCfgQV->sizeHint().height());
}

// Only watches: every event goes on to the base filter, so the pages still receive their resizes.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == TabSheet2)
            PlacePatientFilePage();
        else if (watched == TabSheet1)
            PlacePriceListPage();
    }
    return QWidget::eventFilter(watched, event);
}

// Centres the window once, on the first show; later shows leave it wherever it was moved.
void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!centred_) {
        centred_ = true;
        CenterOnScreen(this);
    }
}

TForm1::~TForm1() = default;

// Called from the constructor once all widgets exist; creates the price structure and shows the
// patient page first.
void TForm1::FormCreate() {
    // The notes conversion writes note times through this separator.
    migration::useNotesTimeSeparator();
    ps = std::make_unique<TPrezziStruct>();
    PageControl1->setCurrentIndex(0);
}

// Asks for connection details in a dialog prefilled from the settings, then replaces the chosen
// connection. A cancel changes nothing. After OK the label shows the prompt until the new
// connection opens, so a failure leaves it naming no file. The import actions are updated on every
// path after the attempt, because disconnecting may have closed a patient file.
void TForm1::OpenDatabase(OpenedFile which) {
    db::Connection& connection = ConnectionOf(which);
    TPathLabel* label = LabelOf(which);
    const std::unique_ptr<ConfigFile> config = ConfigIni();
    TOpenDatabaseDlg dialog(this, prompts_);
    dialog.setWindowTitle(DialogTitle(which));
    // Only the Kardelo patient dialog starts in a fixed folder.
    if (which == OpenedFile::SourcePatients)
        dialog.OpenDialog1.initialFolder = QStringLiteral("c:\\kardelo\\database");
    const QString section = QStringLiteral("Database");
    // When the settings' Database section has no user or password, the user defaults to SYSDBA and
    // the password to the administrator password.
    dialog.EditUt->setText(
        config->ReadString(section, QStringLiteral("User"), QStringLiteral("SYSDBA")));
    dialog.EditPwd->setText(
        config->ReadString(section, QStringLiteral("pwd"), migration::adminPassword()));
    // Returns before the open connection or the label is touched.
    if (dialog.exec() != TOpenDatabaseDlg::mrOK)
        return;

    // From here the old file is closed: until the new one opens, the label
    // names no file and the price-list import has no source configuration.
    label->setFullText(PromptText(which));
    if (which == OpenedFile::SourceConfig)
        sourceConfigChosen_ = false;
    QString failure;
    try {
        connection.disconnect();
        connection.setParams(BuildDbLoginParams(dialog.EditHost->text(), dialog.EditFile->text(), 0,
                                                dialog.EditUt->text(), dialog.EditPwd->text()));
        // The two Kardelo connections are marked as source and the two Quelvar ones as target. The
        // password origin is worked out from the settings and the typed password.
        connection.setOrigin(&connection == &IBDatabaseKD || &connection == &IBDatabaseCfgKD
                                 ? db::DatabaseRole::Source
                                 : db::DatabaseRole::Target,
                             PasswordOrigin(*config, dialog.EditPwd->text()));
        // The wait cursor lasts only while connecting: it ends with the try block, before any
        // message box.
        ScopedWaitCursor wait(*prompts_);
        connection.connect();
    } catch (const db::DbError& e) {
        // The database error is shown with its detail text; the label already shows the prompt.
        ActionAvviaUpdate();
        const OperatorMessage told = OpeningFailureText(e);
        prompts_->ShowDetailedMessage(this, told.text, MessageKind::Error, told.detail);
        return;
    } catch (const std::exception& e) {
        // The text of any other exception is kept and shown after the actions are updated, outside
        // the catch.
        failure = QString::fromLocal8Bit(e.what());
    }
    ActionAvviaUpdate();
    if (!failure.isEmpty()) {
        prompts_->ShowMessage(this, failure, MessageKind::Error);
        return;
    }
    // The label shows the Database parameter as the connection holds it.
    const QString path = connection.param(QStringLiteral("Database"));
    prompts_->ShowMessage(this, tr("File %1 aperto correttamente").arg(path), MessageKind::Outcome);
    label->setFullText(LabelText(which, path));
    // Only a successful opening marks the Kardelo configuration as chosen, which Button2Click
    // checks.
    if (which == OpenedFile::SourceConfig)
        sourceConfigChosen_ = true;
}

// TargetConfig breaks out to the final return, as does any value the switch does not list;
// LabelOf, PromptText, LabelText and DialogTitle follow the same pattern.
db::Connection& TForm1::ConnectionOf(OpenedFile which) {
    switch (which) {
    case OpenedFile::SourcePatients:
        return IBDatabaseKD;
    case OpenedFile::TargetPatients:
        return IBDatabaseFile;
    case OpenedFile::SourceConfig:
        return IBDatabaseCfgKD;
    case OpenedFile::TargetConfig:
        break;
    }
    return IBDatabaseConfigQV;
}

TPathLabel* TForm1::LabelOf(OpenedFile which) const {
    switch (which) {
    case OpenedFile::SourcePatients:
        return LabelFile;
    case OpenedFile::TargetPatients:
        return LabelGdb;
    case OpenedFile::SourceConfig:
        return LabelCfgKD;
    case OpenedFile::TargetConfig:
        break;
    }
    return LabelCfgQV;
}

QString TForm1::PromptText(OpenedFile which) {
    switch (which) {
    case OpenedFile::SourcePatients:
        return tr("Selezionare il File di Kardelo tramite il bottone Apri File Kardelo");
    case OpenedFile::TargetPatients:
        return tr("Selezionare il File di Quelvar tramite il bottone Apri File Quelvar");
    case OpenedFile::SourceConfig:
        return tr("Selezionare la configurazione di Kardelo tramite il bottone Apri Config "
                  "Kardelo");
    case OpenedFile::TargetConfig:
        break;
    }
    return tr("Selezionare la configurazione di Quelvar tramite il bottone Apri Config Quelvar");
}

QString TForm1::LabelText(OpenedFile which, const QString& path) {
    switch (which) {
    case OpenedFile::SourcePatients:
        return tr("File Kardelo: %1").arg(path);
    case OpenedFile::TargetPatients:
        return tr("File Quelvar: %1").arg(path);
    case OpenedFile::SourceConfig:
        return tr("Config Kardelo: %1").arg(path);
    case OpenedFile::TargetConfig:
        break;
    }
    return tr("Config Quelvar: %1").arg(path);
}

QString TForm1::DialogTitle(OpenedFile which) {
    switch (which) {
    case OpenedFile::SourcePatients:
        return tr("File pazienti Kardelo (da leggere)");
    case OpenedFile::TargetPatients:
        return tr("File pazienti Quelvar (da scrivere)");
    case OpenedFile::SourceConfig:
        return tr("Configurazione Kardelo (da leggere)");
    case OpenedFile::TargetConfig:
        break;
    }
    return tr("Configurazione Quelvar (da scrivere)");
}

void TForm1::ActionChooseFilePdxExecute() {
    OpenDatabase(OpenedFile::SourcePatients);
}

void TForm1::ActionChooseFileGdbExecute() {
    OpenDatabase(OpenedFile::TargetPatients);
}

void TForm1::ToolButton3Click() {
    OpenDatabase(OpenedFile::SourceConfig);
}

void TForm1::ToolButton6Click() {
    OpenDatabase(OpenedFile::TargetConfig);
}

void TForm1::ActionAvviaUpdate() {
    // The patient start and trial actions need both patient connections open; the price-list
    // button does not depend on them.
    const bool both = IBDatabaseFile.connected() && IBDatabaseKD.connected();
    ActionAvvia->setEnabled(both);
    ActionProva->setEnabled(both);
}

void TForm1::ActionAvviaExecute() {
    StartPatientImport(false);
}

void TForm1::ActionProvaExecute() {
    StartPatientImport(true);
}

QString TForm1::FilesNamed(const db::Connection& source, const db::Connection& target,
                           bool patients) {
    // The Database parameters of both connections, source first.
    const QString sourcePath = source.param(QStringLiteral("Database"));
    const QString targetPath = target.param(QStringLiteral("Database"));
    return patients ? tr("Da leggere, file di Kardelo: %1\nDa scrivere, file di Quelvar: %2")
                          .arg(sourcePath, targetPath)
                    : tr("Da leggere, configurazione di Kardelo: %1\nDa sostituire, "
                         "configurazione di Quelvar: %2")
                          .arg(sourcePath, targetPath);
}

// A real run is confirmed first; a trial is not. Then the import's own guards run early, the
// operator is asked about a non-empty target and, for a real run, about columns that will not be
// carried. Only then does the run start with matching steps. A refusal or a "no" returns without
// starting.
void TForm1::StartPatientImport(bool trial) {
    // A trial writes nothing: no confirmation.
    if (!trial &&
        !prompts_->Confirm(this, tr("Desideri avviare la conversione") + QStringLiteral("\n\n") +
                                     FilesNamed(IBDatabaseKD, IBDatabaseFile, true)))
        return;
    // The import makes these checks again itself; here they come before the
    // progress dialog, and a target that holds rows is asked about.
    bool allowNonEmpty = false;
    try {
        // A refusal arrives as GuardError; otherwise the result holds the rows already in each
        // target table.
        const QList<migration::TargetTableRows> counts =
            migration::checkBeforePatientImport(IBDatabaseKD, IBDatabaseFile, CBNote->isChecked());
        // When the target already holds rows the operator must agree, and that agreement reaches
        // the run as allowNonEmptyTarget.
        if (AnyRows(counts)) {
            if (!prompts_->AskWarning(this, NonEmptyTargetQuestion(counts)))
                return;
            allowNonEmpty = true;
        }
        // Before a real run the operator learns what will not arrive; a
        // trial's summary lists it anyway.
        if (!trial) {
            // An empty text means nothing is lost, and no question is asked.
            const QString lost = DataNotCarriedQuestion(
                migration::patientColumnsNotCarried(IBDatabaseKD, IBDatabaseFile));
            if (!lost.isEmpty() && !prompts_->AskWarning(this, lost))
                return;
        }
    } catch (const migration::GuardError& e) {
        prompts_->ShowMessage(this, GuardText(e, RunOutcome::Import::PatientFile),
                              MessageKind::Error);
        return;
    } catch (const db::DbError&) {
        // A target that cannot be counted is refused by the import, which
        // names what it lacks.
    }
    // verifyAfterImport keeps its RunOptions default, which decides whether a real run's steps end
    // with the verification.
    migration::RunOptions options;
    options.convertNotes = CBNote->isChecked();
    options.allowNonEmptyTarget = allowNonEmpty;
    options.dryRun = trial;
    // The lambda captures options by value, so the run uses the choices made here whatever the
    // check box shows later.
    RunImport(RunOutcome::Import::PatientFile,
              trial ? ImportSteps::PatientTrial(options.convertNotes)
                    : ImportSteps::PatientFile(options.convertNotes, options.verifyAfterImport),
              [this, options] { return module_.ImportaPazienti(options); });
}

void TForm1::Button2Click() {
    // A configuration not yet opened is asked for here, not met as an error
    // of a run that never started.
    if (!sourceConfigChosen_) {
        // The Kardelo configuration counts as chosen only through sourceConfigChosen_, which
        // OpenDatabase clears when it starts replacing that connection and sets when the
        // replacement opens. A cancel or a failure leaves the flag false, so nothing starts. The
        // Quelvar configuration is checked through its connection.
        ToolButton3Click();
        if (!sourceConfigChosen_)
            return;
    }
    if (!IBDatabaseConfigQV.connected()) {
        ToolButton6Click();
        if (!IBDatabaseConfigQV.connected())
            return;
    }
    if (!prompts_->Confirm(this, tr("Desideri avviare l'importazione dei prezziari") +
                                     QStringLiteral("\n\n") +
                                     FilesNamed(IBDatabaseCfgKD, IBDatabaseConfigQV, false)))
        return;
    RunImport(RunOutcome::Import::PriceLists, ImportSteps::PriceLists(),
              [this] { return module_.ImportaPrezziari(); });
}

// A second call does nothing because of closing_. With an import under way, the progress dialog is
// stopped, and RunImport finishes the run, writes its report and closes the window itself.
void TForm1::CloseBySignal() {
    if (closing_)
        return;
    closing_ = true;
    // RunImport closes the window once the run has ended and its report is written.
    if (auto* running = findChild<TImportProgressDlg*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Only a progress dialog that is a direct child of this window counts.
        running->StopWithoutAsking();
        return;
    }
    close();
    // Ends the loops of the dialogs open too: their exec() returns as if cancelled.
    QCoreApplication::quit();
}

// Runs one import with a progress dialog, writes its report and certificate, and shows the
// outcome. The commit hooks on module_ capture pendingReport by reference, so they are cleared
// before this method returns. If the program began closing, neither the message box nor the
// summary dialog is shown.
void TForm1::RunImport(RunOutcome::Import which, ImportSteps steps,
                       const std::function<migration::ImportSummary()>& import) {
    // A question answered as the program ends starts nothing.
    if (closing_)
        return;
    // Through these four functions the progress dialog holds, resumes and stops the run, and asks
    // module_ whether the data is committed.
    ProgressView view{
        std::move(steps), prompts_,
        RunStopControls{
            [this] { return module_.holdRun(); }, [this] { module_.resumeRun(); },
            [this] { module_.requestStop(); },
            [this] { return module_.commitState() == migration::CommitState::Committed; }}};
    RunOutcome outcome;
    outcome.import = which;
    // Before the run reads the source: its hash as the run reads it.
    const bool patients = which == RunOutcome::Import::PatientFile;
    // The last argument is false for a trial.
    migration::MigrationCertificate certificate(
        patients ? migration::CertificateKind::PatientFile : migration::CertificateKind::PriceLists,
        QStringLiteral("QVImpKardelo"), patients ? IBDatabaseKD : IBDatabaseCfgKD,
        patients ? IBDatabaseFile : IBDatabaseConfigQV, !view.steps.trial());
    // As the commit is sent the report says that its outcome is unknown, so
    // that a window killed then leaves that said.
    // Each price list is committed apart: once its commit is answered the
    // report says the run is under way again.
    QString pendingReport;
    const migration::ReportRun started = ReportRunOf(which);
    const QString killed =
        patients ? tr("Il programma si è chiuso mentre il file di Quelvar salvava "
                      "l'importazione: non è possibile sapere se l'importazione è stata scritta. "
                      "Verificare il file di Quelvar con \"qvimp verifica\" prima di ripetere "
                      "l'importazione.")
                 : tr("Il programma si è chiuso mentre la configurazione di Quelvar salvava il "
                      "prezziario %1: non è possibile sapere se è stato riempito o è rimasto "
                      "vuoto. I prezziari precedenti sono stati sostituiti e riempiti, i "
                      "successivi sono rimasti com'erano. Ripetere l'importazione dei "
                      "prezziari, che li sostituisce tutti.");
    // Runs before each commit and writes a started report marked outcome-unknown with the "killed"
    // text. pendingReport is empty until the first call, which creates the file and keeps its
    // path; later calls, one per further price list, overwrite that same file. The price-list text
    // gets the name of the list being committed, and the patient text has no placeholder.
    module_.commitSending = [this, &pendingReport, started, killed, patients,
                             folder = ReportFolderFor(ConfigIni()->FileName())] {
        migration::ReportRun pending = started;
        pending.outcomeUnknown = true;
        pending.error = patients ? killed : killed.arg(module_.priceListCommitting());
        QString ignored;
        if (pendingReport.isEmpty())
            pendingReport = WriteRunReport(folder, QDateTime::currentDateTime(), pending.command,
                                           migration::startedReportJson(pending), &ignored);
        else
            migration::ReportFile(pendingReport)
                .write(migration::startedReportJson(pending), &ignored);
    };
    // Once a commit is answered, the same file goes back to the plain started report, without
    // outcomeUnknown.
    module_.commitAnswered = [&pendingReport, started] {
        QString ignored;
        migration::ReportFile(pendingReport).write(migration::startedReportJson(started), &ignored);
    };
    QString message;
    MessageKind kind = MessageKind::Outcome;
    using End = migration::ImportOutcome::End;
    // The wait cursor stays for the whole run, and ImportOutcome::of classifies how the run ended.
    const migration::ImportOutcome result = [&] {
        ScopedWaitCursor wait(*prompts_);
        return migration::ImportOutcome::of(which, module_, [&] {
            return RunImportWithProgress(this, module_.progress, import, view);
        });
    }();
    // A copy that is later moved into the summary dialog.
    migration::ImportSummary summary = result.summary();
    // Each end sets its own outcome fields; Completed sets none.
    switch (result.end()) {
    case End::Completed:
        break;
    case End::Refused:
        outcome.refused = true;
        outcome.sameDatabase = result.sameDatabase();
        outcome.error = GuardText(*result.refusal(), which);
        break;
    case End::CommitUnknown:
        outcome.commitUncertain = true;
        // Only the price-list text takes the list's name.
        outcome.error =
            patients ? tr("Il collegamento con il file di Quelvar si è interrotto durante il "
                          "salvataggio finale: non è possibile sapere se l'importazione è stata "
                          "scritta. Verificare il file di Quelvar con \"qvimp verifica\" prima "
                          "di ripetere l'importazione.")
                     : tr("Il collegamento con la configurazione di Quelvar si è interrotto mentre "
                          "salvava il prezziario %1: non è possibile sapere se è stato riempito o "
                          "è rimasto vuoto. I prezziari precedenti sono stati sostituiti e "
                          "riempiti, i successivi sono rimasti com'erano. Ripetere l'importazione "
                          "dei prezziari, che li sostituisce tutti.")
                           .arg(result.priceList());
        break;
    case End::Stopped:
        outcome.stopped = true;
        break;
    // The text depends on whether the copy failed for lack of room. The folder is filled in, and
    // the import's own message follows after a blank line.
    case End::TrialCopyFailed:
        // The trial's own fault, not the target's.
        outcome.error =
            (result.trialCopy()->noRoom()
                 ? tr("Non c'è spazio per la copia di prova del file di Quelvar in %1: la "
                      "prova lavora su una copia del file in quella cartella, e la copia, o "
                      "le righe che la prova vi scrive, non ci stanno. Il file di Quelvar non "
                      "è stato toccato.\nLiberare spazio in quella cartella, oppure indicarne "
                      "un'altra con la variabile TMPDIR, poi ripetere la prova.")
                 : tr("La prova non ha potuto creare o scrivere la sua copia del file di "
                      "Quelvar in %1. Il file di Quelvar non è stato toccato.\nControllare "
                      "quella cartella, oppure indicarne un'altra con la variabile TMPDIR, "
                      "poi ripetere la prova."))
                .arg(result.trialCopy()->folder()) +
            QStringLiteral("\n\n") + result.message();
        break;
    case End::Failed:
        // The summary tells what had been done before the error.
        outcome.error = result.message();
        // A remedy is added after a blank line only when FailureRemedy has one for this error.
        if (const QString remedy = result.error() ? FailureRemedy(*result.error()) : QString();
            !remedy.isEmpty())
            outcome.error += QStringLiteral("\n\n") + remedy;
        break;
    }
    // Cleared before pendingReport goes out of scope, so no hook refers to it afterwards.
    module_.commitSending = nullptr;
    module_.commitAnswered = nullptr;
    // A run counts as a trial if either the summary or the chosen steps say so.
    outcome.dryRun = summary.dryRun || view.steps.trial();
    // For the message box an error wins over a stop, and a stop wins over the completed-run
    // sentence. Leftovers turn a completed run into a warning, and a real run also points to the
    // summary.
    if (!outcome.error.isEmpty()) {
        message = outcome.error;
        kind = MessageKind::Error;
    } else if (outcome.stopped) {
        message = outcome.dryRun ? tr("Prova di importazione interrotta.")
                                 : tr("Importazione interrotta.");
        kind = MessageKind::Warning;
    } else {
        message = CompletedRunText(summary, which, outcome.dryRun);
        if (LeftSomethingBehind(summary)) {
            kind = MessageKind::Warning;
            if (!outcome.dryRun)
                message += QLatin1Char('\n') + tr("L'elenco è nel riepilogo.");
        }
    }
    // Stopped once the data was being saved: only the comparison was skipped.
    outcome.comparisonStopped = view.stoppedAfterSaving && summary.completed();
    if (outcome.comparisonStopped)
        message += QLatin1Char('\n') + tr("Verifica interrotta dall'operatore: i dati erano già "
                                          "salvati nel file di Quelvar.");
    // Only for an early end that got past the guards: the steps not run, and whether the target
    // was left as it was or with its generators moved.
    if (outcome.endedEarly() && !outcome.refused) {
        outcome.notRun = view.steps.notRun(summary);
        using Target = migration::ImportOutcome::Target;
        outcome.targetUnchanged = result.target() == Target::AsItWas;
        if (outcome.targetUnchanged)
            message += QStringLiteral("\n\n") + tr("Il file di Quelvar è rimasto com'era.");
        else if (result.target() == Target::GeneratorsMoved)
            message += QStringLiteral("\n\n") + GeneratorsLeftText(summary);
    }
    // Written before the closing check, so a run that ends while the program closes still leaves
    // its report and certificate.
    WriteReport(result, outcome, pendingReport, certificate);
    ActionAvviaUpdate();
    // When closing on a signal, neither the message box nor the summary dialog is shown: the
    // window closes and the event loop is told to quit.
    if (closing_) {
        close();
        QCoreApplication::quit();
        return;
    }
    prompts_->ShowMessage(this, message, kind);
    TImportSummaryDlg dialog(std::move(summary), std::move(outcome), prompts_, this);
    dialog.exec();
}

// The report header: the command name, each connection's host from its Server parameter and its
// file from its Database parameter.
migration::ReportRun TForm1::ReportRunOf(RunOutcome::Import which) const {
    const bool patients = which == RunOutcome::Import::PatientFile;
    const db::Connection& source = patients ? IBDatabaseKD : IBDatabaseCfgKD;
    const db::Connection& target = patients ? IBDatabaseFile : IBDatabaseConfigQV;
    migration::ReportRun run;
    run.command = patients ? QStringLiteral("pazienti") : QStringLiteral("prezzi");
    run.sourceHost = source.param(QStringLiteral("Server"));
    run.sourceFile = source.param(QStringLiteral("Database"));
    run.targetHost = target.param(QStringLiteral("Server"));
    run.targetFile = target.param(QStringLiteral("Database"));
    return run;
}

// A report started at commit time is completed in place; otherwise a new file is written. Without
// a report file there is no certificate, and only a real run's certificate is offered to the
// summary dialog.
void TForm1::WriteReport(const migration::ImportOutcome& result, RunOutcome& outcome,
                         const QString& pending, migration::MigrationCertificate& certificate) {
    const migration::ImportSummary& summary = result.summary();
    const RunOutcome::Import which = result.kind();
    migration::ReportRun run = ReportRunOf(which);
    run.status = result.status();
    run.error = result.message();
    run.outcomeUnknown = result.end() == migration::ImportOutcome::End::CommitUnknown;
    QString failure;
    // For example "prezzi" or "pazienti-prova"; the name is used only when there is no pending
    // file.
    const QString name = summary.dryRun ? run.command + QStringLiteral("-prova") : run.command;
    // When the write fails the path is dropped, so reportError is set below.
    if (!pending.isEmpty())
        outcome.reportFile =
            migration::ReportFile(pending).write(migration::reportJson(run, summary), &failure)
                ? pending
                : QString();
    else
        outcome.reportFile =
            WriteRunReport(ReportFolderFor(ConfigIni()->FileName()), QDateTime::currentDateTime(),
                           name, run, summary, &failure);
    if (outcome.reportFile.isEmpty()) {
        outcome.reportError = failure;
        return;
    }
    const bool patients = which == RunOutcome::Import::PatientFile;
    // The certificate's path is derived from the report's path.
    const QString pdf = migration::certificatePathFor(outcome.reportFile);
    if (!certificate.writeImport(pdf, run, summary, patients ? IBDatabaseKD : IBDatabaseCfgKD,
                                 patients ? IBDatabaseFile : IBDatabaseConfigQV, outcome.reportFile,
                                 migration::MigrationCertificate::Files::KeptOpen,
                                 &outcome.certificateError))
        return;
    // Both the summary and the outcome have to say the run was real.
    if (!summary.dryRun && !outcome.dryRun)
        outcome.certificateFile = pdf;
}
