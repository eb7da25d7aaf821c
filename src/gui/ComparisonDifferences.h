// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ImportSummary.h"

#include <QList>
#include <QString>

// A difference that the comparison after the import found and no refusal
// explains, as the summary lists it beside the refused rows.
struct DifferenceRow {
    QString table;
    // Where the operator finds it: an image by its patient and chart first,
    // then its key.
    QString place;
    QString what;
};

QList<DifferenceRow> UnexplainedDifferences(const migration::ImportSummary& summary);

// The comparison in one line for the summary, its numbers grouped as the
// tables above it show theirs: "Verifica: 19.959 righe su 19.960 presenti e
// identiche", then what differs.
QString ComparisonLine(const migration::ComparisonResult& result);
