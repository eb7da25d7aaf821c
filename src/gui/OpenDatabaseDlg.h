// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "gui/NetworkNames.h"
#include "gui/UiPrompts.h"

#include <QDialog>
#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The modal dialog in which the operator names one Firebird database: remote or
// local, host, file, protocol and credentials. It only checks that what a
// connection needs is filled in; it connects to nothing.
//
// Use: create, preset EditUt/EditPwd (and OpenDialog1.initialFolder if wanted),
// exec(), and after ModalResult::OK read EditHost->text() and EditFile->text().
class TOpenDatabaseDlg : public QDialog {
    Q_OBJECT

public:
    enum ModalResult { mrNone = 0, mrOK = 1, mrCancel = 2 };
    enum Mode { Remoto = 0, Locale = 1 };

    // prompts: where messages and the file browser go; null means real Qt ones.
    explicit TOpenDatabaseDlg(QWidget* owner, std::shared_ptr<UiPrompts> prompts = {});

    // The mode radio group as an item index: Remoto (0) or Locale (1).
    int RadioGroup1ItemIndex() const;
    void SetRadioGroup1ItemIndex(int index);

    // Controls, named as their objectName.
    QGroupBox* RadioGroup1;
    QRadioButton* RadioGroup1Remoto;
    QRadioButton* RadioGroup1Locale;
    QComboBox* ComboBoxProt;
    QLabel* Label4;
    QLineEdit* EditHost;
    QLabel* Label1;
    QLineEdit* EditFile;
    QGroupBox* GroupBox1;
    QLabel* Label2;
    QLineEdit* EditUt;
    QLabel* Label3;
    QLineEdit* EditPwd;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* ButtonIp;
    QToolButton* SpeedButton1;

    // The file browser's settings; initialFolder starts empty unless the caller sets it.
    FileBrowseRequest OpenDialog1;
    // How the address button finds this computer's name and address.
    HostNameLookup NameLookup;

    // Closes with r unless FormCloseQuery holds an OK back.
    void done(int r) override;
    void accept() override;
    void reject() override;

public slots:
    void FormShow();
    void RadioGroup1Click();
    void SpeedButton1Click();
    void ButtonIpClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // True when the dialog may close with the given result; says why not otherwise.
    bool FormCloseQuery(int result);
    // Says so when a name holds a control character, or the password a line
    // break; then true.
    bool HoldsControlCharacter();
    void BuildControls();

    std::shared_ptr<UiPrompts> prompts_;
    QButtonGroup* modeButtons_;
};
