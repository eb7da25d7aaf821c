#include "gui/MainWindow.h"

#include "addressing/DbParams.h"
#include "common/AppLocations.h"
#include "db/DateTimeFormat.h"
#include "db/DbError.h"
#include "gui/ActionBinding.h"
#include "gui/BackgroundImport.h"
#include "gui/GuardText.h"
#include "gui/ImportSummaryDlg.h"
#include "gui/OpenDatabaseDlg.h"
#include "gui/OperatorText.h"
#include "gui/PathLabel.h"
#include "gui/QtUiPrompts.h"
#include "gui/RunReport.h"
#include "gui/WindowPlacement.h"
#include "migration/guards/GuardError.h"
#include "migration/guards/PatientTargetChecks.h"
#include "migration/report/CommitUncertain.h"
#include "migration/report/ExitStatus.h"
#include "migration/report/ImportStopped.h"
#include "migration/run/AdminLogin.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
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
constexpr int PatientPageBorder = 8;
constexpr int CoolBarHeight = 27;

template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QAction* NewAction(QObject* list, const char* name, const QString& caption, const QString& hint) {
    auto* action = new QAction(caption, list);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    return action;
}

QFrame* NewCoolBar(QWidget* page, const char* name) {
    QFrame* bar = Named(new QFrame(page), name);
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFrameShadow(QFrame::Raised);
    return bar;
}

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
    button->setMaximumHeight(21);
    bar->addWidget(button);
    return button;
}

QFrame* AddSeparator(QToolBar* bar, const char* name) {
    QFrame* separator = Named(new QFrame(bar), name);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedSize(8, 21);
    bar->addWidget(separator);
    return separator;
}

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}
} // namespace

TForm1::TForm1(std::shared_ptr<UiPrompts> prompts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      IBDatabaseFile(module_.IBDatabaseFile), IBDatabaseConfigQV(module_.IBDatabaseConfigQV),
      IBDatabaseKD(module_.IBDatabaseKD), IBDatabaseCfgKD(module_.IBDatabaseCfgKD),
      prompts_(prompts ? std::move(prompts) : std::make_shared<QtUiPrompts>()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Importazione dati da Kardelo verso Quelvar"));
    setFixedSize(582, 404);
    // The positions were laid out for a small 8-point font.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    CreateActions();
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    CreatePatientFilePage();
    CreatePriceListPage();
    CreateAgendaPage();
    // Where the settings come from: beside the program, or the user's own. The
    // tabs keep their room, the path gives way in the middle.
    const QString settings = AppLocations::Current().ConfigIni();
    SettingsLabel = Named(new QLabel(PageControl1), "SettingsLabel");
    SettingsLabel->setText(SettingsLabel->fontMetrics().elidedText(
        tr("Impostazioni: %1").arg(settings), Qt::ElideMiddle,
        width() - PageControl1->tabBar()->sizeHint().width() - 22));
    SettingsLabel->setToolTip(tr("Impostazioni lette da %1").arg(settings));
    SettingsLabel->setContentsMargins(0, 0, 6, 0);
    PageControl1->setCornerWidget(SettingsLabel);
    FormCreate();
}

void TForm1::CreateActions() {
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    ActionChooseFilePdx =
        NewAction(ActionList1, "ActionChooseFilePdx", QStringLiteral("File Kardelo"),
                  QStringLiteral("Apri il file del gestionale Vindel"));
    ActionChooseFileGdb =
        NewAction(ActionList1, "ActionChooseFileGdb", QStringLiteral("Apri File Quelvar"),
                  QStringLiteral("Importa in un file di Quelvar esistente"));
    ActionAvvia =
        NewAction(ActionList1, "ActionAvvia", QStringLiteral("Avvia Importazione Pazienti"),
                  QStringLiteral("Avvia l'importazione dati"));
    ActionProva =
        NewAction(ActionList1, "ActionProva", QStringLiteral("Prova Importazione"),
                  QStringLiteral("Prova l'importazione senza scrivere nulla nel file di Quelvar"));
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
    PageControl1->addTab(TabSheet2, QStringLiteral("File Pazienti"));
    TabSheet2->installEventFilter(this);

    CoolBar1 = NewCoolBar(TabSheet2, "CoolBar1");
    ToolBar1 = NewToolBar(CoolBar1, "ToolBar1");
    ToolButton1 = AddToolButton(ToolBar1, "ToolButton1", 85);
    BindButtonToAction(ToolButton1, ActionChooseFilePdx, QStringLiteral("Apri File Kardelo"));
    ToolButton4 = AddSeparator(ToolBar1, "ToolButton4");
    ToolButton2 = AddToolButton(ToolBar1, "ToolButton2", 85);
    BindButtonToAction(ToolButton2, ActionChooseFileGdb);
    ToolButton5 = AddSeparator(ToolBar1, "ToolButton5");

    LabelFile = Named(new TPathLabel(QStringLiteral("Selezionare il File di Kardelo tramite il "
                                                    "bottone Apri File Kardelo"),
                                     TabSheet2),
                      "LabelFile");
    LabelFile->setFont(Bold(LabelFile->font()));
    LabelGdb = Named(new TPathLabel(QStringLiteral("Selezionare il File di Quelvar tramite il "
                                                   "bottone Apri File Quelvar"),
                                    TabSheet2),
                     "LabelGdb");
    LabelGdb->setFont(Bold(LabelGdb->font()));

    Button1 = Named(new QPushButton(TabSheet2), "Button1");
    Button1->setFont(Bold(Button1->font()));
    Button1->setGeometry(PatientPageBorder + 0, PatientPageBorder + 84, 201, 25);
    BindButtonToAction(Button1, ActionAvvia);
    ButtonProva = Named(new QPushButton(TabSheet2), "ButtonProva");
    ButtonProva->setGeometry(PatientPageBorder + 209, PatientPageBorder + 84, 161, 25);
    BindButtonToAction(ButtonProva, ActionProva);

    CBNote = Named(new QCheckBox(QStringLiteral("Converti le Note du Kardelo come Diario Clinico "
                                                "dell'ultima cartella clinica"),
                                 TabSheet2),
                   "CBNote");
    CBNote->move(PatientPageBorder + 8, PatientPageBorder + 120);
    CBNote->adjustSize();
    CBNote->setChecked(true);

    RichEdit1 = Named(new QTextEdit(TabSheet2), "RichEdit1");
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setPlainText(QStringList{
        QStringLiteral("Operazioni per l'importazione del File Pazienti 1 di Kardelo:"),
        QStringLiteral("1) Da Quelvar creare un nuovo file pazienti"),
        QStringLiteral("2) Aprire il file di Kardelo chiamato Pazienti.fdb"),
        QStringLiteral("3) Aprire il file di Quelvar appena creato"),
        QStringLiteral("4) Cliccare su Avvia importazione pazienti."),
        QStringLiteral("5) Se sono state introdotti delle immagini copiare ed incollare la "
                       "cartella immagini da c:\\Kardelo\\Database a c:\\Brenmar"),
        QStringLiteral("\\Quelvar\\Database"),
        QString(),
        QStringLiteral("Operazioni per l'importazione del File Pazienti 2 di Kardelo:"),
        QStringLiteral("1) Da Quelvar creare un nuovo file pazienti"),
        QStringLiteral("2) Aprire il file di Kardelo chiamato Pazienti1.fdb"),
        QStringLiteral("3) Aprire il file di Quelvar appena creato"),
        QStringLiteral("4) Cliccare su Avvia importazione pazienti."),
    }
                                .join(QLatin1Char('\n')));
}

void TForm1::CreatePriceListPage() {
    TabSheet1 = Named(new QWidget, "TabSheet1");
    PageControl1->addTab(TabSheet1, QStringLiteral("Elenco Prestazioni"));
    TabSheet1->installEventFilter(this);

    CoolBar2 = NewCoolBar(TabSheet1, "CoolBar2");
    ToolBar2 = NewToolBar(CoolBar2, "ToolBar2");
    ToolButton10 = AddSeparator(ToolBar2, "ToolButton10");
    ToolButton11 = AddToolButton(ToolBar2, "ToolButton11", 99);
    ToolButton11->setText(QStringLiteral("Apri Config Kardelo"));
    connect(ToolButton11, &QToolButton::clicked, this, &TForm1::ToolButton3Click);
    ToolButton12 = AddToolButton(ToolBar2, "ToolButton12", 99);
    ToolButton12->setText(QStringLiteral("Apri Config Quelvar"));
    connect(ToolButton12, &QToolButton::clicked, this, &TForm1::ToolButton6Click);

    Button2 =
        Named(new QPushButton(QStringLiteral("Importa Elenco Prestazioni"), TabSheet1), "Button2");
    Button2->setGeometry(16, 40, 161, 25);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
}

void TForm1::CreateAgendaPage() {
    TabSheet3 = Named(new QWidget, "TabSheet3");
    PageControl1->addTab(TabSheet3, QStringLiteral("Agenda"));
    Memo1 = Named(new QPlainTextEdit(TabSheet3), "Memo1");
    Memo1->setPlainText(QStringList{
        QStringLiteral("L'agenda non deve essere convertita."),
        QStringLiteral("Copiare il file agenda.fdb dalla cartella c:\\kardelo\\database ed "
                       "incollarlo nella cartella c:\\brenmar\\quelvar\\database."),
        QStringLiteral("Quindi aprire la configurazione di Quelvar e nel file agenda indicare "
                       "il file agenda.fdb al posto di agenda.gdb"),
        QString(),
    }
                            .join(QLatin1Char('\n')));
    auto* layout = new QVBoxLayout(TabSheet3);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
}

void TForm1::PlacePatientFilePage() {
    const int b = PatientPageBorder;
    const int width = TabSheet2->width() - 2 * b;
    CoolBar1->setGeometry(b, b, width, CoolBarHeight);
    LabelFile->setGeometry(b, b + 39, width, LabelFile->sizeHint().height());
    LabelGdb->setGeometry(b, b + 59, width, LabelGdb->sizeHint().height());
    constexpr int RichEditHeight = 198;
    RichEdit1->setGeometry(b, TabSheet2->height() - b - RichEditHeight, qMin(width, 558),
                           RichEditHeight);
}

void TForm1::PlacePriceListPage() {
    CoolBar2->setGeometry(0, 0, TabSheet1->width(), CoolBarHeight);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == TabSheet2)
            PlacePatientFilePage();
        else if (watched == TabSheet1)
            PlacePriceListPage();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!centred_) {
        centred_ = true;
        CenterOnScreen(this);
    }
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    // The notes conversion writes note times through this separator.
    if (db::DateTimeFormat::timeSeparator() == QLatin1Char(':'))
        db::DateTimeFormat::setTimeSeparator(QLatin1Char('.'));
    ps = std::make_unique<TPrezziStruct>();
    PageControl1->setCurrentIndex(0);
}

void TForm1::OpenDatabase(db::Connection& connection, const QString& browseFolder,
                          TPathLabel* label) {
    const std::unique_ptr<ConfigFile> config = ConfigIni();
    TOpenDatabaseDlg dialog(this, prompts_);
    if (!browseFolder.isEmpty())
        dialog.OpenDialog1.initialFolder = browseFolder;
    const QString section = QStringLiteral("Database");
    dialog.EditUt->setText(
        config->ReadString(section, QStringLiteral("User"), QStringLiteral("SYSDBA")));
    dialog.EditPwd->setText(
        config->ReadString(section, QStringLiteral("pwd"), migration::adminPassword()));
    if (dialog.exec() != TOpenDatabaseDlg::mrOK)
        return;

    try {
        connection.disconnect();
        connection.setParams(BuildDbLoginParams(dialog.EditHost->text(), dialog.EditFile->text(), 0,
                                                dialog.EditUt->text(), dialog.EditPwd->text()));
        ScopedWaitCursor wait(*prompts_);
        connection.connect();
    } catch (const db::DbError& e) {
        ActionAvviaUpdate();
        prompts_->ShowMessage(this, OperatorText(e.message()), MessageKind::Error);
        return;
    } catch (const std::exception& e) {
        ActionAvviaUpdate();
        prompts_->ShowMessage(this, OperatorText(QString::fromLocal8Bit(e.what())),
                              MessageKind::Error);
        return;
    }
    ActionAvviaUpdate();
    const QString path = connection.param(QStringLiteral("Database"));
    prompts_->ShowMessage(this,
                          QStringLiteral("File ") + path + QStringLiteral(" aperto correttamente"),
                          MessageKind::Outcome);
    if (label)
        label->setFullText(path);
}

void TForm1::ActionChooseFilePdxExecute() {
    OpenDatabase(IBDatabaseKD, QStringLiteral("c:\\kardelo\\database"), LabelFile);
}

void TForm1::ActionChooseFileGdbExecute() {
    OpenDatabase(IBDatabaseFile, QString(), LabelGdb);
}

void TForm1::ToolButton3Click() {
    OpenDatabase(IBDatabaseCfgKD, QString(), nullptr);
}

void TForm1::ToolButton6Click() {
    OpenDatabase(IBDatabaseConfigQV, QString(), nullptr);
}

void TForm1::ActionAvviaUpdate() {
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

void TForm1::StartPatientImport(bool trial) {
    // A trial writes nothing: no confirmation.
    if (!trial && !prompts_->Confirm(this, QStringLiteral("Desideri avviare la conversione")))
        return;
    // The import makes these checks again itself; here they come before the
    // progress dialog, and a target that holds rows is asked about.
    bool allowNonEmpty = false;
    try {
        const QList<migration::TargetTableRows> counts =
            migration::checkBeforePatientImport(IBDatabaseKD, IBDatabaseFile);
        if (AnyRows(counts)) {
            if (!prompts_->AskWarning(this, NonEmptyTargetQuestion(counts)))
                return;
            allowNonEmpty = true;
        }
        // Before a real run the operator learns what will not arrive; a
        // trial's summary lists it anyway.
        if (!trial) {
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
    module_.convertNotes = CBNote->isChecked();
    module_.allowNonEmptyTarget = allowNonEmpty;
    module_.dryRun = trial;
    RunImport(RunOutcome::Import::PatientFile,
              ImportSteps::PatientFile(module_.convertNotes, module_.verifyAfterImport),
              [this] { return module_.ImportaPazienti(); });
    module_.allowNonEmptyTarget = false;
    module_.dryRun = false;
}

void TForm1::Button2Click() {
    if (!prompts_->Confirm(this, QStringLiteral("Desideri avviare l'importazione dei prezziari")))
        return;
    RunImport(RunOutcome::Import::PriceLists, ImportSteps::PriceLists(),
              [this] { return module_.ImportaPrezziari(); });
}

void TForm1::RunImport(RunOutcome::Import which, ImportSteps steps,
                       const std::function<migration::ImportSummary()>& import) {
    ProgressView view{std::move(steps), prompts_, [this] { module_.requestStop(); }};
    RunOutcome outcome;
    outcome.import = which;
    migration::ImportSummary summary;
    QString message;
    QString error; // as the layer gave it, for the report
    MessageKind kind = MessageKind::Outcome;
    {
        ScopedWaitCursor wait(*prompts_);
        try {
            summary = RunImportWithProgress(this, module_.progress, import, view);
            message = summary.finalMessage;
        } catch (const migration::GuardError& e) {
            summary = module_.lastSummary();
            error = e.message();
            outcome.refused = true;
            outcome.sameDatabase = e.kind() == migration::GuardError::Kind::SameDatabase;
            outcome.error = GuardText(e, which);
        } catch (const migration::CommitUncertain& e) {
            summary = module_.lastSummary();
            error = e.message();
            outcome.commitUncertain = true;
            outcome.error = QStringLiteral(
                "Il collegamento con il file di Quelvar si è interrotto durante il salvataggio "
                "finale: non è possibile sapere se l'importazione è stata scritta. Verificare il "
                "file di Quelvar con \"qvimp verifica\" prima di ripetere l'importazione.");
        } catch (const migration::ImportStopped& e) {
            summary = module_.lastSummary();
            outcome.stopped = true;
            message = e.message();
            error = e.message();
            kind = MessageKind::Warning;
        } catch (const db::DbError& e) {
            // The summary tells what had been done before the error.
            summary = module_.lastSummary();
            error = e.message();
            outcome.error = OperatorText(error);
        } catch (const std::exception& e) {
            summary = module_.lastSummary();
            error = QString::fromLocal8Bit(e.what());
            outcome.error = OperatorText(error);
        }
    }
    if (!outcome.error.isEmpty()) {
        message = outcome.error;
        kind = MessageKind::Error;
    }
    outcome.dryRun = summary.dryRun;
    if (outcome.endedEarly() && !outcome.refused) {
        outcome.notRun = view.steps.notRun(summary);
        // The patient file, its generators included, is written in one
        // transaction committed at its very end: only a link lost during the
        // commit leaves the outcome unknown.
        outcome.targetUnchanged =
            which == RunOutcome::Import::PatientFile && !outcome.commitUncertain;
        if (outcome.targetUnchanged)
            message += QStringLiteral("\n\nIl file di Quelvar è rimasto com'era.");
    } else if (summary.dryRun && summary.completed()) {
        message = QStringLiteral("Prova di importazione terminata: nessuna modifica è stata "
                                 "scritta nel file di Quelvar.");
    }
    WriteReport(which, summary, error, outcome);
    ActionAvviaUpdate();
    prompts_->ShowMessage(this, message, kind);
    TImportSummaryDlg dialog(std::move(summary), std::move(outcome), prompts_, this);
    dialog.exec();
}

void TForm1::WriteReport(RunOutcome::Import which, const migration::ImportSummary& summary,
                         const QString& error, RunOutcome& outcome) {
    const bool patients = which == RunOutcome::Import::PatientFile;
    const db::Connection& source = patients ? IBDatabaseKD : IBDatabaseCfgKD;
    const db::Connection& target = patients ? IBDatabaseFile : IBDatabaseConfigQV;
    migration::ReportRun run;
    run.command = patients ? QStringLiteral("pazienti") : QStringLiteral("prezzi");
    run.sourceHost = source.param(QStringLiteral("Server"));
    run.sourceFile = source.param(QStringLiteral("Database"));
    run.targetHost = target.param(QStringLiteral("Server"));
    run.targetFile = target.param(QStringLiteral("Database"));
    // The exit status qvimp would give the same run.
    run.status = migration::exitStatus(summary, outcome.sameDatabase);
    run.error = error;
    QString failure;
    const QString name = summary.dryRun ? run.command + QStringLiteral("-prova") : run.command;
    outcome.reportFile = WriteRunReport(ReportFolderFor(ConfigIni()->FileName()),
                                        QDateTime::currentDateTime(), name, run, summary, &failure);
    if (outcome.reportFile.isEmpty())
        outcome.reportError = OperatorText(failure);
}
