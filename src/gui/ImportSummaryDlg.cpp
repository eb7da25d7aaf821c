#include "gui/ImportSummaryDlg.h"

#include "gui/ComparisonDifferences.h"
#include "gui/ImportSteps.h"
#include "gui/OperatorText.h"
#include "gui/RefusalText.h"
#include "gui/RefusedRowsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSizeGrip>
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
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    // One line per row: the whole text shows below the grid and in the saved file.
    grid->setWordWrap(false);
    grid->setTextElideMode(Qt::ElideRight);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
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

QLabel* Wrapped(QLabel* label) {
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

TImportSummaryDlg::TImportSummaryDlg(migration::ImportSummary summary, RunOutcome outcome,
                                     std::shared_ptr<UiPrompts> prompts, QWidget* owner)
    : QDialog(owner), summary_(std::move(summary)), outcome_(std::move(outcome)),
      prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("ImportSummaryDlg"));
    const bool patients = outcome_.import == RunOutcome::Import::PatientFile;
    setWindowTitle(patients ? QStringLiteral("Riepilogo importazione pazienti")
                            : QStringLiteral("Riepilogo importazione prezziari"));
    setModal(true);
    setSizeGripEnabled(true);
    setMinimumSize(480, 360);
    resize(760, 520);

    LabelOutcome = Named(Wrapped(new QLabel(this)), "LabelOutcome");
    LabelError = Named(Wrapped(new QLabel(this)), "LabelError");
    const QLocale locale;
    QStringList lines;
    lines << QStringLiteral("Righe non importate: %1")
                 .arg(locale.toString(qint64(summary_.refused.size())));
    if (!summary_.notesConverted.isEmpty() || !summary_.notesWithoutChart.isEmpty())
        lines << QStringLiteral("Pazienti con note convertite: %1; con note non convertite "
                                "(senza cartella): %2")
                     .arg(locale.toString(qint64(summary_.notesConverted.size())),
                          locale.toString(qint64(summary_.notesWithoutChart.size())));
    if (!summary_.notesAlreadyInDiary.isEmpty())
        lines << QStringLiteral("Pazienti con le note già nel diario (non aggiunte di nuovo): %1")
                     .arg(locale.toString(qint64(summary_.notesAlreadyInDiary.size())));
    if (!summary_.notesPatientNotInTarget.isEmpty())
        lines << QStringLiteral("Pazienti con note ma non nel file di Quelvar: %1")
                     .arg(locale.toString(qint64(summary_.notesPatientNotInTarget.size())));
    if (summary_.verification)
        lines << summary_.verification->summaryLine();
    if (!summary_.verificationError.isEmpty())
        lines << QStringLiteral("Verifica non completata: ") +
                     OperatorText(summary_.verificationError);
    QStringList lost, filled;
    for (const migration::TableCount& t : summary_.tables) {
        for (const migration::UncarriedColumn& c : t.sourceOnly)
            if (c.rowsWithValue > 0)
                lost << QStringLiteral("%1.%2 (righe con un valore: %3)")
                            .arg(t.table, c.column, locale.toString(qint64(c.rowsWithValue)));
        for (const QString& c : t.targetOnly)
            filled << t.table + QLatin1Char('.') + c;
    }
    if (!lost.isEmpty())
        lines << QStringLiteral("Dati non importati, colonne che Quelvar non ha: ") +
                     lost.join(QStringLiteral(", "));
    if (!filled.isEmpty())
        lines << QStringLiteral("Colonne di Quelvar senza dati da Kardelo (valore predefinito o "
                                "vuote): ") +
                     filled.join(QStringLiteral(", "));
    if (!summary_.priceListsLeftEmpty.isEmpty())
        lines << QStringLiteral("Prezziari ricreati e rimasti vuoti: %1 (un'importazione "
                                "ripetuta li riempie)")
                     .arg(summary_.priceListsLeftEmpty.join(QStringLiteral(", ")));
    LabelSummary = Named(Wrapped(new QLabel(lines.join(QLatin1Char('\n')), this)), "LabelSummary");

    GridTables = NewGrid(this, "GridTables",
                         {QStringLiteral("Tabella"), QStringLiteral("Lette"),
                          QStringLiteral("Importate"), QStringLiteral("Rifiutate")});
    GridTables->setFocusPolicy(Qt::NoFocus);
    LabelRefused = Named(new QLabel(this), "LabelRefused");
    GridRefused =
        NewGrid(this, "GridRefused",
                {QStringLiteral("Tabella"), QStringLiteral("Chiave"), QStringLiteral("Causa")});
    MemoDetails = Named(new QPlainTextEdit(this), "MemoDetails");
    MemoDetails->setReadOnly(true);
    MemoDetails->setPlaceholderText(
        QStringLiteral("Selezionare una riga per leggere il messaggio completo del database."));
    MemoDetails->setMaximumHeight(MemoDetails->fontMetrics().height() * 6 + 12);
    LabelReport = Named(Wrapped(new QLabel(this)), "LabelReport");
    ButtonOpenFolder =
        Named(new QPushButton(QStringLiteral("Apri cartella rapporti"), this), "ButtonOpenFolder");
    ButtonSave = Named(new QPushButton(QStringLiteral("Salva elenco..."), this), "ButtonSave");
    ButtonClose = Named(new QPushButton(QStringLiteral("Chiudi"), this), "ButtonClose");
    ButtonClose->setDefault(true);
    ButtonClose->setFocus();
    connect(ButtonSave, &QPushButton::clicked, this, &TImportSummaryDlg::ButtonSaveClick);
    connect(ButtonOpenFolder, &QPushButton::clicked, this,
            &TImportSummaryDlg::ButtonOpenFolderClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(GridRefused, &QTableWidget::currentCellChanged, this,
            [this](int row) { ShowDetails(row); });
    connect(GridRefused, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (row >= 0 && row < details_.size())
            prompts_->ShowMessage(this, details_[row], MessageKind::Outcome);
    });

    FillOutcome();
    FillTables();
    FillRefused();
    FillReport();

    auto* report = new QHBoxLayout;
    report->addWidget(LabelReport, 1);
    report->addWidget(ButtonOpenFolder);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonSave);
    buttons->addStretch();
    buttons->addWidget(ButtonClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelOutcome);
    layout->addWidget(LabelError);
    layout->addSpacing(6);
    layout->addWidget(LabelSummary);
    layout->addWidget(GridTables);
    layout->addWidget(LabelRefused);
    layout->addWidget(GridRefused, 2);
    layout->addWidget(MemoDetails);
    layout->addLayout(report);
    layout->addLayout(buttons);
}

void TImportSummaryDlg::FillOutcome() {
    QFont bold = LabelOutcome->font();
    bold.setBold(outcome_.endedEarly() || outcome_.dryRun);
    LabelOutcome->setFont(bold);
    QStringList heading;
    if (outcome_.dryRun)
        heading << QStringLiteral("Prova di importazione: nessuna modifica è stata scritta nel "
                                  "file di Quelvar.");
    if (outcome_.refused)
        heading << QStringLiteral("L'importazione non è stata avviata.");
    else if (outcome_.stopped)
        heading << QStringLiteral("L'importazione è stata interrotta dall'operatore.");
    else if (!outcome_.error.isEmpty())
        heading << QStringLiteral("L'importazione si è fermata per un errore.");
    else
        heading << summary_.finalMessage;
    LabelOutcome->setText(heading.join(QLatin1Char('\n')));

    QStringList lines;
    if (!outcome_.stopped && !outcome_.error.isEmpty())
        lines << outcome_.error;
    if (outcome_.targetUnchanged) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("Il file di Quelvar è rimasto com'era.");
    }
    if (outcome_.endedEarly() && !outcome_.refused && !outcome_.notRun.isEmpty()) {
        QStringList steps;
        for (const QString& step : outcome_.notRun)
            steps << ImportSteps::label(step);
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("Non eseguito: ") + steps.join(QStringLiteral(", "));
    }
    LabelError->setText(lines.join(QLatin1Char('\n')));
    LabelError->setVisible(!lines.isEmpty());
}

void TImportSummaryDlg::FillTables() {
    // Rows of a run that was undone were accepted, not kept.
    if (outcome_.dryRun || outcome_.targetUnchanged)
        GridTables->horizontalHeaderItem(2)->setText(QStringLiteral("Accettate"));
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
    const bool patients = outcome_.import == RunOutcome::Import::PatientFile;
    const QList<NotesLeft> notesLeft = NotesLeftBehind(summary_);
    const QList<DifferenceRow> differences = UnexplainedDifferences(summary_);
    const int rows = int(summary_.refused.size() + notesLeft.size() + differences.size());
    GridRefused->setRowCount(rows);
    int r = 0;
    for (const migration::RefusedRow& row : summary_.refused) {
        GridRefused->setItem(r, 0, Text(row.table));
        GridRefused->setItem(r, 1, Text(row.keyText()));
        GridRefused->setItem(r, 2, Text(RefusalCause(row)));
        details_ << RefusalDetail(row);
        ++r;
    }
    for (const NotesLeft& left : notesLeft) {
        GridRefused->setItem(r, 0, Text(QStringLiteral("note")));
        GridRefused->setItem(
            r, 1, Text(QStringLiteral("CODICE_CLIENTE=") + QString::number(left.patient)));
        GridRefused->setItem(r, 2, Text(left.reason));
        details_ << left.reason;
        ++r;
    }
    for (const DifferenceRow& difference : differences) {
        GridRefused->setItem(r, 0, Text(difference.table));
        GridRefused->setItem(r, 1, Text(difference.place));
        GridRefused->setItem(r, 2, Text(difference.what));
        details_ << difference.what;
        ++r;
    }
    if (rows == 0)
        LabelRefused->setText(QStringLiteral("Nessuna riga rifiutata."));
    else if (!differences.isEmpty())
        LabelRefused->setText(
            QStringLiteral("Righe rifiutate, note non convertite e differenze della verifica:"));
    else if (patients)
        LabelRefused->setText(QStringLiteral("Righe rifiutate e note non convertite:"));
    else
        LabelRefused->setText(QStringLiteral("Righe di prezziario rifiutate:"));
    GridRefused->setVisible(rows > 0);
    MemoDetails->setVisible(rows > 0);
    // The table and the key take what they need, within reason; the cause the rest.
    QHeaderView* header = GridRefused->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    for (int c = 0; c < 2; ++c) {
        GridRefused->resizeColumnToContents(c);
        GridRefused->setColumnWidth(c, qMin(GridRefused->columnWidth(c), 220));
    }
    ButtonSave->setEnabled(rows > 0);
    if (rows > 0)
        GridRefused->setCurrentCell(0, 0);
}

void TImportSummaryDlg::FillReport() {
    if (!outcome_.reportFile.isEmpty())
        LabelReport->setText(QStringLiteral("Rapporto salvato nel file ") +
                             QDir::toNativeSeparators(outcome_.reportFile));
    else if (!outcome_.reportError.isEmpty())
        LabelReport->setText(QStringLiteral("Impossibile salvare il rapporto: ") +
                             outcome_.reportError);
    LabelReport->setVisible(!LabelReport->text().isEmpty());
    ButtonOpenFolder->setVisible(!outcome_.reportFile.isEmpty());
}

void TImportSummaryDlg::ShowDetails(int row) {
    MemoDetails->setPlainText(details_.value(row));
}

void TImportSummaryDlg::ButtonOpenFolderClick() {
    prompts_->OpenFolder(QFileInfo(outcome_.reportFile).absolutePath());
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
        prompts_->ShowMessage(this, QStringLiteral("Elenco salvato nel file ") + *path,
                              MessageKind::Outcome);
    else
        prompts_->ShowMessage(this,
                              QStringLiteral("Impossibile salvare il file ") + *path +
                                  QStringLiteral(": ") + error,
                              MessageKind::Error);
}
