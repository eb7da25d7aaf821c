#pragma once

#include "gui/UiPrompts.h"
#include "migration/ImportSummary.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;

// Shown after an import that left something behind: rows read, stored and
// refused per table, the notes left unconverted, and each refused row with its
// key values and the database's message, which the operator can save to a file.
class TImportSummaryDlg : public QDialog {
    Q_OBJECT

public:
    TImportSummaryDlg(migration::ImportSummary summary, std::shared_ptr<UiPrompts> prompts,
                      QWidget* owner);

    QLabel* LabelSummary;
    QTableWidget* GridTables;
    QLabel* LabelRefused;
    QTableWidget* GridRefused;
    QPushButton* ButtonSave;
    QPushButton* ButtonClose;

public slots:
    void ButtonSaveClick();

private:
    void FillTables();
    void FillRefused();

    migration::ImportSummary summary_;
    std::shared_ptr<UiPrompts> prompts_;
};
