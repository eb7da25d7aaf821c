// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ImportSummary.h"

#include <QByteArray>
#include <QString>

// What an import left behind, one line each: the refused rows (our words for
// the cause, then the database's message), the patients whose notes found no
// chart and the differences the comparison found.
// Semicolon-separated text with a header, quoted where needed, UTF-8 with a
// byte-order mark so spreadsheets read accents.
QByteArray RefusedRowsCsv(const migration::ImportSummary& summary);

// Writes RefusedRowsCsv to path, replacing it only once the whole text is
// written. Returns the system's reason on failure, else an empty text.
QString SaveRefusedRows(const migration::ImportSummary& summary, const QString& path);

// The text shown and saved for a patient whose notes were left unconverted.
QString NotesWithoutChartMessage();

// A patient whose notes were left unconverted, and why.
struct NotesLeft {
    std::int64_t patient = 0;
    QString reason;
};
// Those without a chart, then those the target does not hold.
QList<NotesLeft> NotesLeftBehind(const migration::ImportSummary& summary);
