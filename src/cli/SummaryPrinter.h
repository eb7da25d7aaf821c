// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ImportSummary.h"

#include <QTextStream>

// Writes what an import did as a table of rows read, stored and refused per
// table, the notes and generators, and the first refused rows (all of them
// go to the report file).
void PrintSummary(const migration::ImportSummary& summary, QTextStream& out);

// How many refused rows standard output shows at most.
inline constexpr int RefusedRowsShown = 20;

// A database message on one line, for a table cell or a log line.
QString oneLine(const QString& message);

// The columns only one side has ("TABLE.COLUMN"): the source's, with how
// many rows hold a value there, and the target's.
void PrintColumnsNotCarried(const QList<QPair<QString, std::int64_t>>& sourceOnly,
                            const QStringList& targetOnly, QTextStream& out);
// The same, from an import's summary.
void PrintUncarriedColumns(const migration::ImportSummary& summary, QTextStream& out);
