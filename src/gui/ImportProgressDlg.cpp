#include "gui/ImportProgressDlg.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// QProgressBar counts in int; a table may hold more rows than that.
int Scaled(qint64 value, qint64 total) {
    constexpr qint64 Limit = 1'000'000;
    if (total <= Limit)
        return static_cast<int>(value);
    return static_cast<int>(value * Limit / total);
}
} // namespace

TImportProgressDlg::TImportProgressDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("ImportProgressDlg"));
    setWindowTitle(QStringLiteral("Importazione in corso"));
    setWindowModality(Qt::ApplicationModal);
    setFixedWidth(360);

    LabelTable = Named(new QLabel(QStringLiteral("Preparazione..."), this), "LabelTable");
    LabelRows = Named(new QLabel(this), "LabelRows");
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    // Moving until the first table reports its size.
    ProgressBar1->setRange(0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelTable);
    layout->addWidget(LabelRows);
    layout->addWidget(ProgressBar1);
}

void TImportProgressDlg::SetProgress(const QString& table, qint64 done, qint64 total) {
    LabelTable->setText(QStringLiteral("Tabella: ") + table);
    const QLocale locale;
    LabelRows->setText(
        QStringLiteral("Righe %1 di %2").arg(locale.toString(done), locale.toString(total)));
    if (total <= 0) {
        ProgressBar1->setRange(0, 0);
        return;
    }
    ProgressBar1->setRange(0, Scaled(total, total));
    ProgressBar1->setValue(Scaled(qBound<qint64>(0, done, total), total));
}

void TImportProgressDlg::Finish() {
    finished_ = true;
    accept();
}

void TImportProgressDlg::closeEvent(QCloseEvent* event) {
    if (finished_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TImportProgressDlg::reject() {
    if (finished_)
        QDialog::reject();
}
