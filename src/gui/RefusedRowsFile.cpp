// SPDX-License-Identifier: Apache-2.0

#include "gui/RefusedRowsFile.h"

#include "gui/ComparisonDifferences.h"
#include "gui/RefusalText.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStringList>

namespace {
QString Cell(const QString& text) {
    // These characters would split a cell or a line of the semicolon-separated file.
    static const QString Special = QStringLiteral(";\"\r\n");
    bool quote = false;
    for (QChar c : text)
        quote = quote || Special.contains(c);
    // Plain cells are written as they are. Others are quoted with inner quotes doubled, so a"b
    // becomes "a""b".
    if (!quote)
        return text;
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString Line(const QStringList& cells) {
    QStringList out;
    for (const QString& c : cells)
        out << Cell(c);
    // Cells are joined by semicolons, and each line ends with CRLF.
    return out.join(QLatin1Char(';')) + QStringLiteral("\r\n");
}
} // namespace

QString NotesWithoutChartMessage() {
    return QCoreApplication::translate("RefusedRowsFile",
                                       "Il paziente non ha cartelle: note non convertite");
}

QList<NotesLeft> NotesLeftBehind(const migration::ImportSummary& summary) {
    QList<NotesLeft> out;
    // Patients without a chart come first, then those missing from the target. A patient in both
    // lists appears twice.
    for (std::int64_t patient : summary.notesWithoutChart)
        out.append({patient, NotesWithoutChartMessage()});
    for (std::int64_t patient : summary.notesPatientNotInTarget)
        out.append({patient, QCoreApplication::translate(
                                 "RefusedRowsFile",
                                 "Il paziente non è nel file di Quelvar: note non convertite")});
    return out;
}

QByteArray RefusedRowsCsv(const migration::ImportSummary& summary) {
    // A header row comes first, then refused rows, notes left behind and unexplained differences,
    // all in the same four columns. Rows for notes and differences leave the database message
    // empty.
    QString text = Line({QCoreApplication::translate("RefusedRowsFile", "Tabella"),
                         QCoreApplication::translate("RefusedRowsFile", "Chiave"),
                         QCoreApplication::translate("RefusedRowsFile", "Causa"),
                         QCoreApplication::translate("RefusedRowsFile", "Messaggio del database")});
    for (const migration::RefusedRow& row : summary.refused)
        text += Line({row.table, row.keyText(), RefusalCause(row), row.cause});
    for (const NotesLeft& left : NotesLeftBehind(summary))
        text += Line({QStringLiteral("note"),
                      QStringLiteral("CODICE_CLIENTE=") + QString::number(left.patient),
                      left.reason, QString()});
    for (const DifferenceRow& difference : UnexplainedDifferences(summary))
        text += Line({difference.table, difference.place, difference.what, QString()});
    // A UTF-8 byte order mark goes before the text to mark its encoding.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString SaveRefusedRows(const migration::ImportSummary& summary, const QString& path) {
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed save
    // leaves any earlier file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = RefusedRowsCsv(summary);
    // A short write counts as a failure too; without the commit, nothing reaches path.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    // Empty on success; otherwise the file's error text is returned for the caller to show.
    return QString();
}
