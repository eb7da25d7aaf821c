// SPDX-License-Identifier: Apache-2.0

#include "gui/OpenDatabaseDlg.h"

#include "common/AppLocations.h"
#include "common/ControlCharacters.h"
#include "common/ExecutableFolder.h"
#include "gui/NetworkDatabasePath.h"
#include "gui/QtUiPrompts.h"
#include "gui/WindowPlacement.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

namespace {
// Sets the object name and hands the same pointer back, so each control can be created, named and
// stored in one statement.
template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Tab enters the group at the chosen mode, as the arrows then move within
// it; Qt sees to that only once a button has had the focus.
void TabToChecked(QButtonGroup* group) {
    // Only the checked button takes the focus from Tab; the others can still be clicked. This must
    // run again on every change of mode, or Tab would keep landing on the old button.
    for (QAbstractButton* b : group->buttons())
        b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}
} // namespace

// A null prompts pointer falls back to the real Qt prompts, so every message and browse below has
// somewhere to go.
TOpenDatabaseDlg::TOpenDatabaseDlg(QWidget* owner, std::shared_ptr<UiPrompts> prompts)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      prompts_(prompts ? std::move(prompts) : std::make_shared<QtUiPrompts>()) {
    setObjectName(QStringLiteral("OpenDatabaseDlg"));
    setWindowTitle(tr("Database"));
    setFixedSize(362, 244);
    // The positions were laid out for a small 8-point font.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setModal(true);
    // The browser shows .gdb and .fdb files, and a name typed without an extension gets .fdb.
    OpenDialog1.filter = tr("Database Sql (*.gdb *.fdb)");
    OpenDialog1.defaultSuffix = QStringLiteral("fdb");
    BuildControls();
}

void TOpenDatabaseDlg::BuildControls() {
    RadioGroup1 = Named(new QGroupBox(this), "RadioGroup1");
    RadioGroup1->setGeometry(16, 16, 89, 57);
    RadioGroup1Remoto = Named(new QRadioButton(tr("Remoto"), RadioGroup1), "RadioGroup1Remoto");
    RadioGroup1Remoto->setGeometry(8, 10, 78, 20);
    RadioGroup1Locale = Named(new QRadioButton(tr("Locale"), RadioGroup1), "RadioGroup1Locale");
    RadioGroup1Locale->setGeometry(8, 32, 78, 20);
    // Button ids are the Mode values, so checkedId() reads straight back as Remoto or Locale.
    modeButtons_ = new QButtonGroup(this);
    modeButtons_->addButton(RadioGroup1Remoto, Remoto);
    modeButtons_->addButton(RadioGroup1Locale, Locale);
    // Locale is checked before the toggle handler is connected, so this start-up choice clears no
    // host.
    RadioGroup1Locale->setChecked(true);
    TabToChecked(modeButtons_);
    // idToggled fires both for the button losing the check and for the one gaining it. Focus
    // policies are refreshed each time, but RadioGroup1Click runs once per switch, on the gaining
    // side.
    connect(modeButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        TabToChecked(modeButtons_);
        if (checked)
            RadioGroup1Click();
    });

    ComboBoxProt = Named(new QComboBox(this), "ComboBoxProt");
    ComboBoxProt->setEditable(false);
    ComboBoxProt->addItems(
        {QStringLiteral("TCP/IP"), QStringLiteral("NetBeuie"), QStringLiteral("IPX/SPX")});
    // No protocol is selected at first; ButtonIpClick later picks index 0, TCP/IP.
    ComboBoxProt->setCurrentIndex(-1);
    ComboBoxProt->setGeometry(120, 40, 73, 21);

    Label4 = Named(new QLabel(tr("Host remoto"), this), "Label4");
    Label4->move(208, 20);
    Label4->adjustSize();
    EditHost = Named(new QLineEdit(this), "EditHost");
    EditHost->setGeometry(208, 40, 113, 21);

    Label1 = Named(new QLabel(tr("File Database"), this), "Label1");
    Label1->move(16, 72);
    Label1->adjustSize();
    EditFile = Named(new QLineEdit(this), "EditFile");
    EditFile->setGeometry(16, 88, 305, 21);

    GroupBox1 = Named(new QGroupBox(tr("Accesso al server database"), this), "GroupBox1");
    GroupBox1->setGeometry(16, 112, 326, 73);
    Label2 = Named(new QLabel(tr("Utente"), GroupBox1), "Label2");
    Label2->setGeometry(16, 16, 66, 21);
    EditUt = Named(new QLineEdit(GroupBox1), "EditUt");
    EditUt->setGeometry(88, 16, 169, 21);
    // Letters typed in become capitals; text set by the caller stays as given.
    connect(EditUt, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited is not emitted by setText, so the rewrite below does not call this handler
        // again.
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText puts the cursor at the end. Saving and restoring the position keeps the cursor
        // after a letter typed in the middle of the name.
        const int cursor = EditUt->cursorPosition();
        EditUt->setText(upper);
        EditUt->setCursorPosition(cursor);
    });
    Label3 = Named(new QLabel(tr("Password"), GroupBox1), "Label3");
    Label3->setGeometry(16, 40, 66, 21);
    EditPwd = Named(new QLineEdit(GroupBox1), "EditPwd");
    EditPwd->setGeometry(88, 40, 169, 21);
    EditPwd->setEchoMode(QLineEdit::Password);
    EditPwd->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    OKBtn = Named(new QPushButton(tr("&OK"), this), "OKBtn");
    OKBtn->setGeometry(95, 196, 75, 25);
    // Enter in any field presses OK, which goes through done() and its checks.
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &TOpenDatabaseDlg::accept);
    CancelBtn = Named(new QPushButton(tr("&Annulla"), this), "CancelBtn");
    CancelBtn->setGeometry(175, 196, 75, 25);
    // Not auto-default, so focusing it does not take Enter away from OK; ButtonIp is set the same
    // way.
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &TOpenDatabaseDlg::reject);

    // Hints are off in this dialog: the texts stay for assistive tools only.
    ButtonIp = Named(new QPushButton(QStringLiteral("..."), this), "ButtonIp");
    ButtonIp->setGeometry(322, 40, 25, 21);
    ButtonIp->setAutoDefault(false);
    ButtonIp->setAccessibleDescription(tr("Ricava indirizo IP"));
    connect(ButtonIp, &QPushButton::clicked, this, &TOpenDatabaseDlg::ButtonIpClick);

    SpeedButton1 = Named(new QToolButton(this), "SpeedButton1");
    SpeedButton1->setGeometry(322, 88, 21, 21);
    SpeedButton1->setAutoRaise(true);
    // Reachable by Tab right after the file it fills, and by Space there.
    SpeedButton1->setFocusPolicy(Qt::TabFocus);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    SpeedButton1->setAccessibleName(tr("Sfoglia"));
    SpeedButton1->setAccessibleDescription(tr("Seleziona il database da aprire"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TOpenDatabaseDlg::SpeedButton1Click);

    // Tab follows the on-screen order, with the address button last after Cancel. Of the two radio
    // buttons, Tab reaches only the checked one.
    setTabOrder(RadioGroup1Remoto, RadioGroup1Locale);
    setTabOrder(RadioGroup1Locale, ComboBoxProt);
    setTabOrder(ComboBoxProt, EditHost);
    setTabOrder(EditHost, EditFile);
    setTabOrder(EditFile, SpeedButton1);
    setTabOrder(SpeedButton1, EditUt);
    setTabOrder(EditUt, EditPwd);
    setTabOrder(EditPwd, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, ButtonIp);
}

int TOpenDatabaseDlg::RadioGroup1ItemIndex() const {
    // Gives -1 when no button is checked.
    return modeButtons_->checkedId();
}

void TOpenDatabaseDlg::SetRadioGroup1ItemIndex(int index) {
    // An index that is neither Remoto nor Locale matches no button and changes nothing. Checking
    // the button that is already checked emits no toggle, so RadioGroup1Click does not run again.
    if (QAbstractButton* button = modeButtons_->button(index))
        button->setChecked(true);
}

void TOpenDatabaseDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows that the program asks for center the dialog and prepare the fields. A show coming
    // from the window system keeps its place and the fields as the operator left them.
    if (event->spontaneous())
        return;
    CenterOnScreen(this);
    FormShow();
}

void TOpenDatabaseDlg::FormShow() {
    const QString file = EditFile->text();
    // A bare file name given without a host, such as dati.fdb, becomes that name inside the
    // default database folder. A name with a separator, or any name when a host is set, is left as
    // given.
    if (EditHost->text().isEmpty() && !file.isEmpty() && !file.contains(QLatin1Char('\\')) &&
        !file.contains(QLatin1Char('/')))
        EditFile->setText(AppLocations::Current().DatabaseFolder() + PathSeparator() + file);
    // A preset host means a remote database, so the mode follows it. Switching to Remoto never
    // clears the host, so the host survives this step.
    if (!EditHost->text().isEmpty())
        SetRadioGroup1ItemIndex(Remoto);
    EditFile->setFocus();
}

void TOpenDatabaseDlg::RadioGroup1Click() {
    // Switching to Locale drops the host, so a local database is not left with a server name.
    // Switching to Remoto keeps whatever host is already there.
    if (RadioGroup1ItemIndex() == Locale)
        EditHost->clear();
}

void TOpenDatabaseDlg::SpeedButton1Click() {
    // A folder set by the caller is kept; StartFolder still falls back when that folder does not
    // exist.
    if (OpenDialog1.initialFolder.isEmpty())
        OpenDialog1.initialFolder = AppLocations::Current().DatabaseFolder();
    const std::optional<QString> chosen = prompts_->BrowseOpenFile(this, OpenDialog1);
    // Cancelling the browser leaves every field unchanged.
    if (!chosen)
        return;
    // A local path replaces only the file; the mode and the host stay as they were.
    if (!IsNetworkPath(*chosen)) {
        EditFile->setText(*chosen);
        return;
    }
    // A network path switches to Remoto and fills host and file from it, so \\srv\c\db\a.fdb gives
    // srv and c:\db\a.fdb.
    SetRadioGroup1ItemIndex(Remoto);
    const NetworkDatabasePath split = SplitNetworkPath(*chosen);
    EditHost->setText(split.host);
    EditFile->setText(split.file);
}

void TOpenDatabaseDlg::ButtonIpClick() {
    // A failed look-up leaves what it already did; nothing is shown.
    try {
        // With the default look-ups, a name too long for NetBIOS comes back empty, and
        // FirstIPv4Address then resolves this computer's host name itself.
        const QString name = NameLookup.localComputerName();
        // The host is set even when the lookup gives empty. Since the mode becomes Remoto, OK then
        // stops on the missing host.
        EditHost->setText(NameLookup.firstIPv4Address(name));
        SetRadioGroup1ItemIndex(Remoto);
        // Index 0 is TCP/IP, to go with the IP address just written.
        ComboBoxProt->setCurrentIndex(0);
    } catch (...) {
    }
}

bool TOpenDatabaseDlg::FormCloseQuery(int result) {
    // Cancel, and any other result but OK, closes without checks.
    if (result != mrOK)
        return true;
    // Checks run in order and stop at the first failure, which shows one warning and keeps the
    // dialog open. The host is checked only in Remoto mode, then the file, then control
    // characters.
    if (RadioGroup1ItemIndex() == Remoto && EditHost->text().isEmpty()) {
        prompts_->ShowMessage(this, tr("Nome dell'Host non impostato"), MessageKind::Warning);
        return false;
    }
    if (EditFile->text().isEmpty()) {
        prompts_->ShowMessage(this, tr("Nome del file Connection non impostato"),
                              MessageKind::Warning);
        return false;
    }
    return !HoldsControlCharacter();
}

bool TOpenDatabaseDlg::HoldsControlCharacter() {
    // A line break would end a line of the connection's parameters: the
    // rest of the name would open another file, or lose the port.
    const struct {
        QLineEdit* edit;
        QString what;
    } names[] = {
        {EditHost, tr("Il nome dell'host")},
        {EditFile, tr("Il nome del file")},
        {EditUt, tr("Il nome dell'utente")},
    };
    // Host, file and user are checked in that order. The first one holding a control character is
    // named in the warning, together with the character, and gets the focus.
    for (const auto& n : names) {
        const std::optional<char16_t> c = firstControlCharacter(n.edit->text());
        if (!c)
            continue;
        prompts_->ShowMessage(this,
                              tr("%1 contiene %2, che nessun nome di file, host o utente può "
                                 "contenere: correggerlo.")
                                  .arg(n.what, controlCharacterName(*c)),
                              MessageKind::Warning);
        n.edit->setFocus();
        return true;
    }
    // The password is tested with holdsLineEnd instead of the name test, and its warning speaks
    // only of a line break or NUL.
    if (holdsLineEnd(EditPwd->text())) {
        prompts_->ShowMessage(this,
                              tr("La password contiene un a capo o un carattere NUL, che la "
                                 "connessione non può trasmettere: correggerla."),
                              MessageKind::Warning);
        EditPwd->setFocus();
        return true;
    }
    return false;
}

void TOpenDatabaseDlg::done(int r) {
    // Every close through accept or reject passes here; an OK that FormCloseQuery refuses returns
    // without closing.
    if (!FormCloseQuery(r))
        return;
    QDialog::done(r);
}

void TOpenDatabaseDlg::accept() {
    // exec() then returns mrOK (1) or mrCancel (2), the values FormCloseQuery compares.
    done(mrOK);
}

void TOpenDatabaseDlg::reject() {
    done(mrCancel);
}
