// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ImportSummary.h"

#include <QJsonObject>
#include <QString>

namespace migration {

// What the report file says about the run besides the summary itself.
struct ReportRun {
    QString command; // "pazienti" or "prezzi"
    QString sourceHost, sourceFile, targetHost, targetFile;
    int status = 0;
    QString error; // empty unless an error stopped the run
    // The run ended after its commit was sent and before the server said
    // how it went: only reading the target (qvimp verifica) can tell.
    bool outcomeUnknown = false;
};

// The report as JSON: the run, the counts per table, the notes, the
// generators and every refused row with its key values, the facts of its
// refusal, our words for it and the database's message.
QJsonObject reportJson(const ReportRun& run, const ImportSummary& summary);

// The program that wrote a report, so that one read years later tells
// which build made the move: {"name": the executable's, "version"}.
QJsonObject programJson();

// The report written before the first row moves: "completed" false and no
// status, so that a run killed on the way is never taken for a finished one.
// Written again as the commit is sent, with "outcomeUnknown" true: a run
// killed then leaves that said.
QJsonObject startedReportJson(const ReportRun& run);

} // namespace migration
