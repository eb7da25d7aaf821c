#include "gui/ImportSummaryDlg.h"

#include "gui/RefusedRowsFile.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QTableWidget* NewGrid(QWidget* parent, const char* name, const QStringList& headers) {
    QTableWidget* grid = Named(new QTableWidget(0, int(headers.size()), parent), name);
    grid->setHorizontalHeaderLabels(headers);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    // One line per row: the whole text shows as a tip and in the saved file.
    grid->setWordWrap(false);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setFocusPolicy(Qt::NoFocus);
    return grid;
}

QTableWidgetItem* Text(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(text);
    return item;
}

QTableWidgetItem* Number(std::int64_t value) {
    auto* item = new QTableWidgetItem(QLocale().toString(qint64(value)));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}
} // namespace

TImportSummaryDlg::TImportSummaryDlg(migration::ImportSummary summary,
                                     std::shared_ptr<UiPrompts> prompts, QWidget* owner)
    : QDialog(owner), summary_(std::move(summary)), prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("ImportSummaryDlg"));
    setWindowTitle(QStringLiteral("Riepilogo importazione"));
    setModal(true);
    resize(640, 440);

    const QLocale locale;
    QStringList lines;
    lines << QStringLiteral("Righe non importate: %1")
                 .arg(locale.toString(qint64(summary_.refused.size())));
    if (!summary_.notesConverted.isEmpty() || !summary_.notesWithoutChart.isEmpty())
        lines << QStringLiteral("Pazienti con note convertite: %1; con note non convertite "
                                "(senza cartella): %2")
                     .arg(locale.toString(qint64(summary_.notesConverted.size())),
                          locale.toString(qint64(summary_.notesWithoutChart.size())));
    if (summary_.verification)
        lines << summary_.verification->summaryLine();
    LabelSummary = Named(new QLabel(lines.join(QLatin1Char('\n')), this), "LabelSummary");

    GridTables = NewGrid(this, "GridTables",
                         {QStringLiteral("Tabella"), QStringLiteral("Lette"),
                          QStringLiteral("Importate"), QStringLiteral("Rifiutate")});
    LabelRefused = Named(new QLabel(QStringLiteral("Righe rifiutate e note non convertite:"), this),
                         "LabelRefused");
    GridRefused = NewGrid(this, "GridRefused",
                          {QStringLiteral("Tabella"), QStringLiteral("Chiave"),
                           QStringLiteral("Messaggio del database")});
    ButtonSave = Named(new QPushButton(QStringLiteral("Salva elenco..."), this), "ButtonSave");
    ButtonClose = Named(new QPushButton(QStringLiteral("Chiudi"), this), "ButtonClose");
    ButtonClose->setDefault(true);
    ButtonClose->setFocus();
    connect(ButtonSave, &QPushButton::clicked, this, &TImportSummaryDlg::ButtonSaveClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);

    FillTables();
    FillRefused();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonSave);
    buttons->addStretch();
    buttons->addWidget(ButtonClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelSummary);
    layout->addWidget(GridTables);
    layout->addWidget(LabelRefused);
    layout->addWidget(GridRefused, 2);
    layout->addLayout(buttons);
}

void TImportSummaryDlg::FillTables() {
    GridTables->setRowCount(int(summary_.tables.size()));
    for (int r = 0; r < summary_.tables.size(); ++r) {
        const migration::TableCount& t = summary_.tables[r];
        // A table cut short by an error shows its counts so far.
        GridTables->setItem(r, 0,
                            Text(t.complete ? t.table : t.table + QStringLiteral(" (interrotta)")));
        GridTables->setItem(r, 1, Number(t.read));
        GridTables->setItem(r, 2, Number(t.stored));
        GridTables->setItem(r, 3, Number(t.refused));
    }
    // Every table in view: an import copies five at most.
    const int rows = qMax(1, GridTables->rowCount());
    GridTables->setFixedHeight(GridTables->horizontalHeader()->sizeHint().height() +
                               rows * GridTables->verticalHeader()->defaultSectionSize() +
                               2 * GridTables->frameWidth());
    GridTables->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void TImportSummaryDlg::FillRefused() {
    const int rows = int(summary_.refused.size() + summary_.notesWithoutChart.size());
    GridRefused->setRowCount(rows);
    int r = 0;
    for (const migration::RefusedRow& row : summary_.refused) {
        GridRefused->setItem(r, 0, Text(row.table));
        GridRefused->setItem(r, 1, Text(row.keyText()));
        // One line in the grid; the whole message shows as a tip and in the file.
        GridRefused->setItem(r, 2, Text(row.message.simplified()));
        GridRefused->item(r, 2)->setToolTip(row.message);
        ++r;
    }
    for (std::int64_t patient : summary_.notesWithoutChart) {
        GridRefused->setItem(r, 0, Text(QStringLiteral("note")));
        GridRefused->setItem(r, 1,
                             Text(QStringLiteral("CODICE_CLIENTE=") + QString::number(patient)));
        GridRefused->setItem(r, 2, Text(NotesWithoutChartMessage()));
        ++r;
    }
    GridRefused->resizeColumnToContents(0);
    GridRefused->resizeColumnToContents(1);
    ButtonSave->setEnabled(rows > 0);
}

void TImportSummaryDlg::ButtonSaveClick() {
    FileBrowseRequest request;
    request.filter = QStringLiteral("File CSV (*.csv)");
    request.defaultSuffix = QStringLiteral("csv");
    const std::optional<QString> path = prompts_->BrowseSaveFile(this, request);
    if (!path)
        return;
    const QString error = SaveRefusedRows(summary_, *path);
    if (error.isEmpty())
        prompts_->ShowMessage(this, QStringLiteral("Elenco salvato nel file ") + *path);
    else
        prompts_->ShowMessage(this, QStringLiteral("Impossibile salvare il file ") + *path +
                                        QStringLiteral(": ") + error);
}
