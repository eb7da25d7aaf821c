// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "gui/RunOutcome.h"
#include "gui/UiPrompts.h"
#include "migration/report/ImportSummary.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// Shown after every import run: how it ended (in bold when an error or a stop
// cut it short, with what did not run), rows read, stored and refused per
// table, the notes left unconverted, each refused row with its key values and
// the database's cause, and the report file written for the run. The list can
// be saved to a file.
class TImportSummaryDlg : public QDialog {
    Q_OBJECT

public:
    TImportSummaryDlg(migration::ImportSummary summary, RunOutcome outcome,
                      std::shared_ptr<UiPrompts> prompts, QWidget* owner);

    QLabel* LabelOutcome;
    QLabel* LabelError;
    QLabel* LabelSummary;
    QTableWidget* GridTables;
    QLabel* LabelRefused;
    QTableWidget* GridRefused;
    QPlainTextEdit* MemoDetails;
    QLabel* LabelReport;
    QPushButton* ButtonOpenFolder;
    QPushButton* ButtonOpenCertificate;
    QPushButton* ButtonSave;
    QPushButton* ButtonClose;

public slots:
    void ButtonSaveClick();
    void ButtonOpenFolderClick();
    void ButtonOpenCertificateClick();

private:
    // The counts and findings above the tables, a line each.
    QStringList SummaryLines() const;
    void SizeToScreen(bool anyRows);
    void FillOutcome();
    void FillTables();
    void FillRefused();
    void FillReport();
    void ShowDetails(int row);

    migration::ImportSummary summary_;
    RunOutcome outcome_;
    QStringList details_; // the whole message of each row of GridRefused
    std::shared_ptr<UiPrompts> prompts_;
};
