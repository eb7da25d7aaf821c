// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ComparisonResult.h"

#include <QTextStream>

// Writes a comparison as a table of rows carried, identical, different,
// missing and extra per table, the diaries, the operator's line and the
// first differences, the weightiest first (all of them go to the report
// file). Without
// explainedToo the rows that the import reported refused are left out of
// the list, as its own summary lists them.
void PrintComparison(const migration::ComparisonResult& result, QTextStream& out,
                     bool explainedToo = true);

// How many differences standard output shows at most.
inline constexpr int DifferencesShown = 20;

// One difference on one line: table, key, what differs.
QString differenceLine(const migration::RowDifference& d);
