#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QProgressBar;

// The modal dialog shown while an import runs: the table being copied, its rows
// done of all and a bar. It cannot be closed by the operator; Finish closes it.
class TImportProgressDlg : public QDialog {
    Q_OBJECT

public:
    explicit TImportProgressDlg(QWidget* owner);

    QLabel* LabelTable;
    QLabel* LabelRows;
    QProgressBar* ProgressBar1;

public slots:
    void SetProgress(const QString& table, qint64 done, qint64 total);
    // The run is over: the dialog closes.
    void Finish();
    // Ignored until Finish: Esc does not leave an import half watched.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool finished_ = false;
};
