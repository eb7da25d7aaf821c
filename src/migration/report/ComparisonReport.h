// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ComparisonResult.h"
#include "migration/report/ImportSummary.h"

#include <QJsonObject>
#include <optional>

namespace migration {

// A comparison as JSON: counts per table, the diaries and every difference,
// with the conventions of the import's report (keys as column and value).
QJsonObject comparisonJson(const ComparisonResult& result);

// The refused rows of a report that "qvimp pazienti --report" wrote;
// nullopt with *error set when the file cannot be read as one.
std::optional<QList<RefusedRow>> readRefusedRows(const QString& path, QString* error);

} // namespace migration
