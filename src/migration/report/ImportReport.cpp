// SPDX-License-Identifier: Apache-2.0

#include "migration/report/ImportReport.h"

#include "common/ProgramVersion.h"
#include "migration/report/ComparisonReport.h"
#include "migration/report/RefusedRowJson.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace migration {

// Every 64-bit count is cast to qint64, the integer type QJsonValue takes. Key values of refused
// rows are written by refusedRowJson.
QJsonObject reportJson(const ReportRun& run, const ImportSummary& summary) {
    QJsonArray tables;
    for (const TableCount& t : summary.tables) {
        QJsonArray sourceOnly;
        for (const UncarriedColumn& c : t.sourceOnly)
            sourceOnly.append(QJsonObject{
                {QStringLiteral("column"), c.column},
                {QStringLiteral("rowsWithValue"), static_cast<qint64>(c.rowsWithValue)}});
        tables.append(
            QJsonObject{{QStringLiteral("table"), t.table},
                        {QStringLiteral("read"), static_cast<qint64>(t.read)},
                        {QStringLiteral("stored"), static_cast<qint64>(t.stored)},
                        {QStringLiteral("refused"), static_cast<qint64>(t.refused)},
                        {QStringLiteral("complete"), t.complete},
                        {QStringLiteral("sourceOnly"), sourceOnly},
                        {QStringLiteral("targetOnly"), QJsonArray::fromStringList(t.targetOnly)}});
    }
    QJsonArray refused;
    for (const RefusedRow& r : summary.refused)
        refused.append(refusedRowJson(r));
    const auto codes = [](const QList<std::int64_t>& list) {
        QJsonArray a;
        for (std::int64_t code : list)
            a.append(static_cast<qint64>(code));
        return a;
    };
    const auto values = [](const QList<GeneratorValue>& list) {
        QJsonArray a;
        for (const GeneratorValue& g : list)
            a.append(QJsonObject{{QStringLiteral("generator"), g.generator},
                                 {QStringLiteral("value"), static_cast<qint64>(g.value)}});
        return a;
    };
    const auto database = [](const QString& host, const QString& file) {
        return QJsonObject{{QStringLiteral("host"), host}, {QStringLiteral("file"), file}};
    };
    // An empty error is written as JSON null, not as an empty string. The converted notes appear
    // only as a count, while the other note lists keep their patient codes.
    QJsonObject report{
        {QStringLiteral("program"), programJson()},
        {QStringLiteral("command"), run.command},
        {QStringLiteral("source"), database(run.sourceHost, run.sourceFile)},
        {QStringLiteral("target"), database(run.targetHost, run.targetFile)},
        {QStringLiteral("status"), run.status},
        {QStringLiteral("completed"), summary.completed()},
        {QStringLiteral("outcomeUnknown"), run.outcomeUnknown},
        {QStringLiteral("finalMessage"), summary.finalMessage},
        {QStringLiteral("error"), run.error.isEmpty() ? QJsonValue() : QJsonValue(run.error)},
        {QStringLiteral("tables"), tables},
        {QStringLiteral("notesConverted"), static_cast<qint64>(summary.notesConverted.size())},
        {QStringLiteral("notesWithoutChart"), codes(summary.notesWithoutChart)},
        {QStringLiteral("notesAlreadyInDiary"), codes(summary.notesAlreadyInDiary)},
        {QStringLiteral("notesPatientNotInTarget"), codes(summary.notesPatientNotInTarget)},
        {QStringLiteral("dryRun"), summary.dryRun},
        {QStringLiteral("generators"), values(summary.generators)},
        // Each with the value it had before the run.
        {QStringLiteral("generatorsNotRestored"), values(summary.generatorsNotRestored)},
        {QStringLiteral("refused"), refused},
    };
    // Only the "prezzi" command gets this key; other commands' reports omit it.
    if (run.command == QLatin1String("prezzi"))
        report.insert(QStringLiteral("priceListsLeftEmpty"),
                      QJsonArray::fromStringList(summary.priceListsLeftEmpty));
    // The comparison result takes precedence over its error. When neither is set, as when no
    // comparison was asked for, the key is absent.
    if (summary.verification)
        report.insert(QStringLiteral("verification"), comparisonJson(*summary.verification));
    else if (!summary.verificationError.isEmpty())
        report.insert(QStringLiteral("verification"),
                      QJsonObject{{QStringLiteral("error"), summary.verificationError}});
    // Phases appear only when some phase gathered wall or processor time.
    if (summary.phases.measured())
        report.insert(QStringLiteral("phases"), summary.phases.json());
    return report;
}

// Name and version come from the running application, not from the run being reported.
QJsonObject programJson() {
    return QJsonObject{{QStringLiteral("name"), QCoreApplication::applicationName()},
                       {QStringLiteral("version"), programVersion()}};
}

// An empty summary gives "completed" false and every count and list empty. The status is removed
// because its default of 0 would read as AllStored.
QJsonObject startedReportJson(const ReportRun& run) {
    QJsonObject report = reportJson(run, ImportSummary{});
    report.remove(QStringLiteral("status"));
    return report;
}

} // namespace migration
