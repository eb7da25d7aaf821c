#pragma once

#include "gui/UiPrompts.h"

#include <QWidget>
#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QToolButton;

// The main window: three pages, the tool bars that open the four databases and
// the buttons that start the two imports.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // prompts: where messages, confirmations, the file browser and the hourglass
    // go, for this window and the dialogs it opens; null means real Qt ones.
    explicit TForm1(std::shared_ptr<UiPrompts> prompts = {}, QWidget* parent = nullptr);

    std::shared_ptr<UiPrompts> Prompts() const { return prompts_; }

    // Controls and actions, named as their objectName.
    QTabWidget* PageControl1;
    QWidget* TabSheet2; // "File Pazienti"
    QFrame* CoolBar1;
    QToolBar* ToolBar1;
    QToolButton* ToolButton1;
    QFrame* ToolButton4;
    QToolButton* ToolButton2;
    QFrame* ToolButton5;
    QLabel* LabelFile;
    QLabel* LabelGdb;
    QPushButton* Button1;
    QCheckBox* CBNote;
    QTextEdit* RichEdit1;
    QWidget* TabSheet1; // "Elenco Prestazioni"
    QFrame* CoolBar2;
    QToolBar* ToolBar2;
    QFrame* ToolButton10;
    QToolButton* ToolButton11;
    QToolButton* ToolButton12;
    QPushButton* Button2;
    QWidget* TabSheet3; // "Agenda"
    QPlainTextEdit* Memo1;
    QObject* ActionList1;
    QAction* ActionChooseFilePdx;
    QAction* ActionChooseFileGdb;
    QAction* ActionAvvia;

public slots:
    void FormCreate();
    void ActionChooseFilePdxExecute();
    void ActionChooseFileGdbExecute();
    void ToolButton3Click();
    void ToolButton6Click();
    void ActionAvviaExecute();
    void ActionAvviaUpdate();
    void Button2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();
    void CreatePatientFilePage();
    void CreatePriceListPage();
    void CreateAgendaPage();
    void PlacePatientFilePage();
    void PlacePriceListPage();

    std::shared_ptr<UiPrompts> prompts_;
    bool centred_ = false;
};
