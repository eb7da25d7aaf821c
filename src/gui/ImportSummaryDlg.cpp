// SPDX-License-Identifier: Apache-2.0

#include "gui/ImportSummaryDlg.h"

#include "gui/ComparisonDifferences.h"
#include "gui/ImportSteps.h"
#include "gui/OperatorText.h"
#include "gui/OutcomeText.h"
#include "gui/RefusalText.h"
#include "gui/RefusedRowsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Returns the widget it was given after naming it, so a widget can be created, named and stored in
// one expression.
template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Builds a read-only grid with one column per header, single whole-row selection, no row numbers
// and a stretched last column. Every row has the same fixed height, the font's line height plus 6
// pixels, and FillTables multiplies that height by the row count.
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

// The tooltip repeats the text, so a cell cut short by the ellipsis can still be read whole by
// hovering over it.
QTableWidgetItem* Text(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(text);
    return item;
}

QTableWidgetItem* Number(std::int64_t value) {
    // Formats with the default QLocale in force when the dialog is built, so digit grouping
    // follows that locale: under Italian, 1234567 reads 1.234.567. The alignment makes digits line
    // up down the column.
    auto* item = new QTableWidgetItem(QLocale().toString(qint64(value)));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Long text wraps instead of widening the dialog, and the mouse can select it for copying.
QLabel* Wrapped(QLabel* label) {
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

// Keeps its own summary and outcome, which SummaryLines and every Fill method read. It builds the
// widgets first, then fills them from the run, then lays them out and sizes the dialog. It works
// in that order because the layout and the size depend on whether the refused list has rows.
TImportSummaryDlg::TImportSummaryDlg(migration::ImportSummary summary, RunOutcome outcome,
                                     std::shared_ptr<UiPrompts> prompts, QWidget* owner)
    : QDialog(owner), summary_(std::move(summary)), outcome_(std::move(outcome)),
      prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("ImportSummaryDlg"));
    const bool patients = outcome_.import == RunOutcome::Import::PatientFile;
    setWindowTitle(patients ? tr("Riepilogo importazione pazienti")
                            : tr("Riepilogo importazione prezziari"));
    setModal(true);
    setSizeGripEnabled(true);
    setMinimumSize(480, 360);

    LabelOutcome = Named(Wrapped(new QLabel(this)), "LabelOutcome");
    LabelError = Named(Wrapped(new QLabel(this)), "LabelError");
    LabelSummary =
        Named(Wrapped(new QLabel(SummaryLines().join(QLatin1Char('\n')), this)), "LabelSummary");

    GridTables =
        NewGrid(this, "GridTables", {tr("Tabella"), tr("Lette"), tr("Importate"), tr("Rifiutate")});
    // Without focus the counts grid is skipped by Tab, so the keyboard goes from the refused list
    // straight on to the buttons.
    GridTables->setFocusPolicy(Qt::NoFocus);
    LabelRefused = Named(new QLabel(this), "LabelRefused");
    GridRefused = NewGrid(this, "GridRefused", {tr("Tabella"), tr("Chiave"), tr("Causa")});
    // Tab goes on to the next control: the arrows move between rows.
    GridRefused->setTabKeyNavigation(false);
    MemoDetails = Named(new QPlainTextEdit(this), "MemoDetails");
    MemoDetails->setReadOnly(true);
    MemoDetails->setTabChangesFocus(true);
    MemoDetails->setPlaceholderText(
        tr("Selezionare una riga per leggere il messaggio completo del database."));
    // Caps the detail box at four text lines plus 12 pixels; with a 13-pixel line that is 64
    // pixels. A longer message scrolls, and a double-click on its row shows it whole.
    MemoDetails->setMaximumHeight(MemoDetails->fontMetrics().height() * 4 + 12);
    LabelReport = Named(Wrapped(new QLabel(this)), "LabelReport");
    // Made in the order they stand, which Tab follows.
    ButtonOpenCertificate =
        Named(new QPushButton(tr("Apri &verbale"), this), "ButtonOpenCertificate");
    ButtonOpenFolder =
        Named(new QPushButton(tr("Apri cartella &rapporti"), this), "ButtonOpenFolder");
    ButtonSave = Named(new QPushButton(tr("&Salva elenco..."), this), "ButtonSave");
    ButtonClose = Named(new QPushButton(tr("&Chiudi"), this), "ButtonClose");
    // Close is the default button and starts with the focus, so Enter dismisses the dialog at
    // once.
    ButtonClose->setDefault(true);
    ButtonClose->setFocus();
    connect(ButtonSave, &QPushButton::clicked, this, &TImportSummaryDlg::ButtonSaveClick);
    connect(ButtonOpenFolder, &QPushButton::clicked, this,
            &TImportSummaryDlg::ButtonOpenFolderClick);
    connect(ButtonOpenCertificate, &QPushButton::clicked, this,
            &TImportSummaryDlg::ButtonOpenCertificateClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    // currentCellChanged passes the new row first, and the lambda takes only that argument; a
    // cleared selection gives row -1, which empties the box.
    connect(GridRefused, &QTableWidget::currentCellChanged, this,
            [this](int row) { ShowDetails(row); });
    connect(GridRefused, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        // The row comes from the signal, so it is checked against details_, which holds one entry
        // per grid row.
        if (row >= 0 && row < details_.size())
            prompts_->ShowMessage(this, details_[row], MessageKind::Outcome);
    });

    // FillRefused has to run before the layout below, which reads the grid's row count. It also
    // fills details_ before it selects the first row, so the detail box shows that row straight
    // away.
    FillOutcome();
    FillTables();
    FillRefused();
    FillReport();

    auto* report = new QHBoxLayout;
    report->addWidget(LabelReport, 1);
    report->addWidget(ButtonOpenCertificate);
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
    const bool anyRows = GridRefused->rowCount() > 0;
    // Stretch factor 2 gives the refused list any height the other widgets do not need.
    layout->addWidget(GridRefused, 2);
    layout->addWidget(MemoDetails);
    // With no list the rest sits together at the top, not spread apart, and
    // the dialog is no taller than its texts.
    if (!anyRows) {
        layout->addStretch(1);
        setMinimumHeight(0);
    }
    layout->addLayout(report);
    layout->addLayout(buttons);
    // Sized last, once every widget holds its text, because without a list the height is measured
    // from the filled layout.
    SizeToScreen(anyRows);
}

void TImportSummaryDlg::SizeToScreen(bool anyRows) {
    // As many refused rows in sight as the screen allows; without a list no
    // more than the texts need.
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // At most 820 pixels and 40 less than the usable width: 820 on a 1366-pixel screen, 760 on an
    // 800-pixel one.
    const int width = qMin(820, room.width() - 40);
    // With a list the height is at most 720 pixels and 60 less than the usable height, e.g. 668 on
    // a 728-pixel area. Without one it is the wrapped labels' height at that width, or the size
    // hint.
    const int height = anyRows                         ? qMin(720, room.height() - 60)
                       : layout()->hasHeightForWidth() ? layout()->heightForWidth(width)
                                                       : sizeHint().height();
    // Never below the minimum size, which is 480 by 360 unless the constructor cleared the minimum
    // height because there is no list.
    resize(qMax(width, minimumWidth()), qMax(height, minimumHeight()));
}

// The first line is always there and counts the refused rows in one of three wordings. Each
// further line appears only when its list or finding is non-empty.
QStringList TImportSummaryDlg::SummaryLines() const {
    const QLocale locale;
    const auto count = [&locale](qsizetype n) { return locale.toString(qint64(n)); };
    QStringList lines;
    const qsizetype refused = summary_.refused.size();
    // A finished trial with 3 refused rows reads "Righe che un'importazione vera rifiuterebbe: 3".
    // A run that left the target as it was says no row arrived. Anything else gets the plain
    // count.
    if (outcome_.dryRun && !outcome_.endedEarly())
        lines << tr("Righe che un'importazione vera rifiuterebbe: %1").arg(count(refused));
    else if (outcome_.targetUnchanged)
        lines << tr("Righe rifiutate prima che l'importazione si fermasse: %1 (nessuna riga è "
                    "stata importata)")
                     .arg(count(refused));
    else
        lines << tr("Righe non importate: %1").arg(count(refused));
    // Shown when either notes list has entries, and then it gives both counts, so a zero can stand
    // beside a non-zero count.
    if (!summary_.notesConverted.isEmpty() || !summary_.notesWithoutChart.isEmpty())
        lines << tr("Pazienti con note convertite: %1; con note non convertite (senza "
                    "cartella): %2")
                     .arg(count(summary_.notesConverted.size()),
                          count(summary_.notesWithoutChart.size()));
    if (!summary_.notesAlreadyInDiary.isEmpty())
        lines << tr("Pazienti con le note già nel diario (non aggiunte di nuovo): %1")
                     .arg(count(summary_.notesAlreadyInDiary.size()));
    if (!summary_.notesPatientNotInTarget.isEmpty())
        lines << tr("Pazienti con note ma non nel file di Quelvar: %1")
                     .arg(count(summary_.notesPatientNotInTarget.size()));
    if (summary_.verification)
        lines << ComparisonLine(*summary_.verification);
    // At most one of these lines appears. An operator stop after saving comes first, then a
    // verification error, then the note that a finished patient-file trial has nothing to compare.
    if (outcome_.comparisonStopped)
        lines << tr("Verifica non eseguita: interrotta dall'operatore dopo il salvataggio dei "
                    "dati.");
    else if (!summary_.verificationError.isEmpty())
        lines << tr("Verifica non completata: %1").arg(summary_.verificationError);
    else if (outcome_.dryRun && !outcome_.endedEarly() &&
             outcome_.import == RunOutcome::Import::PatientFile)
        lines << tr("Verifica non eseguita: la prova non lascia nulla da confrontare nel file di "
                    "Quelvar.");
    // Collected across all tables. A source-only column counts as lost only if some row held a
    // value in it, so a column with rowsWithValue 0 is left out. Every target-only column is
    // listed as table.column.
    QStringList lost, filled;
    for (const migration::TableCount& t : summary_.tables) {
        for (const migration::UncarriedColumn& c : t.sourceOnly)
            if (c.rowsWithValue > 0)
                lost << tr("%1.%2 (righe con un valore: %3)")
                            .arg(t.table, c.column, locale.toString(qint64(c.rowsWithValue)));
        for (const QString& c : t.targetOnly)
            filled << t.table + QLatin1Char('.') + c;
    }
    if (!lost.isEmpty())
        lines << tr("Dati non importati, colonne che Quelvar non ha: %1")
                     .arg(lost.join(QStringLiteral(", ")));
    if (!filled.isEmpty())
        lines << tr("Colonne di Quelvar senza dati da Kardelo (valore predefinito o vuote): %1")
                     .arg(filled.join(QStringLiteral(", ")));
    if (!summary_.priceListsLeftEmpty.isEmpty())
        lines << tr("Prezziari ricreati e rimasti vuoti: %1 (un'importazione ripetuta li "
                    "riempie)")
                     .arg(summary_.priceListsLeftEmpty.join(QStringLiteral(", ")));
    return lines;
}

// LabelOutcome gets the heading; LabelError gets the error, the state of the target and the steps
// not run. The heading is bold when the run ended early, was a trial or left something behind, so
// only a plain completed run is in normal weight.
void TImportSummaryDlg::FillOutcome() {
    const bool completed = !outcome_.endedEarly();
    QFont bold = LabelOutcome->font();
    bold.setBold(!completed || outcome_.dryRun || LeftSomethingBehind(summary_));
    LabelOutcome->setFont(bold);
    QStringList heading;
    if (completed) {
        // The same sentence RunImport shows in its message box for a completed run.
        heading << CompletedRunText(summary_, outcome_.import, outcome_.dryRun);
    } else {
        // The trial's "nothing written" sentence is left out whenever the summary lists generators
        // that were not restored.
        if (outcome_.dryRun && summary_.generatorsNotRestored.isEmpty())
            heading << tr("Prova di importazione: nessuna modifica è stata scritta nel file di "
                          "Quelvar.");
        // An early end gets exactly one cause line: refused first, then an operator stop,
        // otherwise an error.
        if (outcome_.refused)
            heading << tr("L'importazione non è stata avviata.");
        else if (outcome_.stopped)
            heading << tr("L'importazione è stata interrotta dall'operatore.");
        else
            heading << tr("L'importazione si è fermata per un errore.");
    }
    LabelOutcome->setText(heading.join(QLatin1Char('\n')));

    QStringList lines;
    // An operator stop shows no error text, because the heading already gives the cause.
    if (!outcome_.stopped && !outcome_.error.isEmpty())
        lines << outcome_.error;
    // A block is preceded by an empty line only when something already stands above it. An
    // unchanged target takes precedence over the generators text, and the generators text is also
    // held back when the commit's outcome is unknown.
    if (outcome_.targetUnchanged) {
        if (!lines.isEmpty())
            lines << QString();
        lines << tr("Il file di Quelvar è rimasto com'era.");
    } else if (!summary_.generatorsNotRestored.isEmpty() && !outcome_.commitUncertain) {
        if (!lines.isEmpty())
            lines << QString();
        lines << GeneratorsLeftText(summary_);
    }
    // A refused run is left out because it never started. Step names appear as the operator reads
    // them, e.g. "note" as "Note".
    if (outcome_.endedEarly() && !outcome_.refused && !outcome_.notRun.isEmpty()) {
        QStringList steps;
        for (const QString& step : outcome_.notRun)
            steps << ImportSteps::label(step);
        if (!lines.isEmpty())
            lines << QString();
        lines << tr("Non eseguito: %1").arg(steps.join(QStringLiteral(", ")));
    }
    LabelError->setText(lines.join(QLatin1Char('\n')));
    LabelError->setVisible(!lines.isEmpty());
}

void TImportSummaryDlg::FillTables() {
    // Rows of a run that was undone were accepted, not kept.
    if (outcome_.dryRun || outcome_.targetUnchanged)
        GridTables->horizontalHeaderItem(2)->setText(tr("Accettate"));
    GridTables->setRowCount(int(summary_.tables.size()));
    for (int r = 0; r < summary_.tables.size(); ++r) {
        const migration::TableCount& t = summary_.tables[r];
        // A table cut short by an error shows its counts so far.
        GridTables->setItem(r, 0, Text(t.complete ? t.table : tr("%1 (interrotta)").arg(t.table)));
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

// Fills one list from three sources in a fixed order: refused rows, then patients whose notes were
// not converted, then unexplained verification differences. Each grid row appends exactly one
// entry to details_ in the same order, so a row's index in the grid is also its index in details_.
void TImportSummaryDlg::FillRefused() {
    const bool patients = outcome_.import == RunOutcome::Import::PatientFile;
    const QList<NotesLeft> notesLeft = NotesLeftBehind(summary_);
    const QList<DifferenceRow> differences = UnexplainedDifferences(summary_);
    // The row count is set in advance, so each loop places its items at the running index r.
    const int rows = int(summary_.refused.size() + notesLeft.size() + differences.size());
    GridRefused->setRowCount(rows);
    int r = 0;
    for (const migration::RefusedRow& row : summary_.refused) {
        GridRefused->setItem(r, 0, Text(row.table));
        GridRefused->setItem(r, 1, Text(row.keyText()));
        // The grid shows the short cause; the full database message goes to details_ for the box
        // below and for the double-click.
        GridRefused->setItem(r, 2, Text(RefusalCause(row)));
        details_ << RefusalDetail(row);
        ++r;
    }
    for (const NotesLeft& left : notesLeft) {
        GridRefused->setItem(r, 0, Text(QStringLiteral("note")));
        GridRefused->setItem(r, 1, Text(QStringLiteral("CODICE_CLIENTE=%1").arg(left.patient)));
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
    // The heading names what the list holds: nothing, a list that includes verification
    // differences, patient rows and notes, or price-list rows.
    if (rows == 0)
        LabelRefused->setText(tr("Nessuna riga rifiutata."));
    else if (!differences.isEmpty())
        LabelRefused->setText(tr("Righe rifiutate, note non convertite e differenze della "
                                 "verifica:"));
    else if (patients)
        LabelRefused->setText(tr("Righe rifiutate e note non convertite:"));
    else
        LabelRefused->setText(tr("Righe di prezziario rifiutate:"));
    // An empty list and its detail box are hidden, and the constructor then packs the rest at the
    // top.
    GridRefused->setVisible(rows > 0);
    MemoDetails->setVisible(rows > 0);
    // The table and the key take what they need, within reason; the cause the rest.
    QHeaderView* header = GridRefused->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    // The first two columns fit their content up to 220 pixels; a 400-pixel key is cut to 220 and
    // elided, and its tooltip still holds the whole key. The cause column takes what is left.
    for (int c = 0; c < 2; ++c) {
        GridRefused->resizeColumnToContents(c);
        GridRefused->setColumnWidth(c, qMin(GridRefused->columnWidth(c), 220));
    }
    ButtonSave->setEnabled(rows > 0);
    // Selecting the first row fills the detail box through currentCellChanged.
    if (rows > 0)
        GridRefused->setCurrentCell(0, 0);
}

void TImportSummaryDlg::FillReport() {
    // The label gives either the report's path or why the report could not be written. A
    // certificate error is added on a line of its own.
    if (!outcome_.reportFile.isEmpty())
        LabelReport->setText(
            tr("Rapporto salvato nel file %1").arg(QDir::toNativeSeparators(outcome_.reportFile)));
    else if (!outcome_.reportError.isEmpty())
        LabelReport->setText(tr("Impossibile salvare il rapporto: %1").arg(outcome_.reportError));
    if (!outcome_.certificateError.isEmpty())
        LabelReport->setText(
            LabelReport->text() + QLatin1Char('\n') +
            tr("Impossibile salvare il verbale: %1").arg(outcome_.certificateError));
    LabelReport->setVisible(!LabelReport->text().isEmpty());
    // The folder button needs a written report. The certificate button needs a certificate path,
    // which WriteReport sets only for a real run whose certificate was written.
    ButtonOpenFolder->setVisible(!outcome_.reportFile.isEmpty());
    ButtonOpenCertificate->setVisible(!outcome_.certificateFile.isEmpty());
}

void TImportSummaryDlg::ShowDetails(int row) {
    // QStringList::value gives an empty string for an index out of range, so a row of -1 clears
    // the box.
    MemoDetails->setPlainText(details_.value(row));
}

void TImportSummaryDlg::ButtonOpenFolderClick() {
    const QString folder = QDir::toNativeSeparators(QFileInfo(outcome_.reportFile).absolutePath());
    // Where no program shows folders (a minimal system without xdg-utils),
    // the operator is told where to look and what would open it next time.
    if (!prompts_->OpenFolder(folder))
        prompts_->ShowMessage(
            this,
            tr("Non si è potuto avviare un programma che mostri le cartelle.\n\nI rapporti sono "
               "nella cartella\n%1\n\nAprirla a mano con il gestore dei file; perché questo "
               "pulsante la apra, l'amministratore del computer installi il pacchetto xdg-utils.")
                .arg(folder),
            MessageKind::Warning);
}

void TImportSummaryDlg::ButtonOpenCertificateClick() {
    // When no viewer can be started, the operator gets the path and what to install, as with the
    // folder button.
    const QString file = QDir::toNativeSeparators(outcome_.certificateFile);
    if (!prompts_->OpenDocument(file))
        prompts_->ShowMessage(
            this,
            tr("Non si è potuto avviare un programma che mostri i file PDF.\n\nIl verbale è il "
               "file\n%1\n\nAprirlo a mano con un lettore di PDF; perché questo pulsante lo "
               "apra, l'amministratore del computer installi il pacchetto xdg-utils e un lettore "
               "di PDF.")
                .arg(file),
            MessageKind::Warning);
}

void TImportSummaryDlg::ButtonSaveClick() {
    FileBrowseRequest request;
    request.filter = tr("File CSV (*.csv)");
    request.defaultSuffix = QStringLiteral("csv");
    // An empty optional means the file dialog was cancelled, and nothing is written.
    const std::optional<QString> path = prompts_->BrowseSaveFile(this, request);
    if (!path)
        return;
    // SaveRefusedRows returns an empty string on success; otherwise it returns the reason, which
    // is shown with the path.
    const QString error = SaveRefusedRows(summary_, *path);
    if (error.isEmpty())
        prompts_->ShowMessage(this, tr("Elenco salvato nel file %1").arg(*path),
                              MessageKind::Outcome);
    else
        prompts_->ShowMessage(this, tr("Impossibile salvare il file %1: %2").arg(*path, error),
                              MessageKind::Error);
}
