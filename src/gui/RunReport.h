// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "common/AppLocations.h"
#include "migration/report/ImportReport.h"
#include "migration/report/ImportSummary.h"

#include <QDateTime>
#include <QString>

// The window keeps the report of every run (the JSON of qvimp --report) in
// the folder "rapporti" beside config.ini, so that it outlives the summary;
// an installed program, whose config.ini is the user's own, keeps it in the
// user's data folder instead (AppLocations).
QString ReportFolderFor(const QString& configIni,
                        const AppLocations& where = AppLocations::Current());

// Writes the report of one run into the folder, which is made if missing,
// named by date, time and name ("2026-12-13_04-30-12_pazienti.json"; a
// second run in the same second gets "-2"). Returns the file's path, or
// nothing with *error set.
QString WriteRunReport(const QString& folder, const QDateTime& when, const QString& name,
                       const migration::ReportRun& run, const migration::ImportSummary& summary,
                       QString* error);
QString WriteRunReport(const QString& folder, const QDateTime& when, const QString& name,
                       const QJsonObject& report, QString* error);
