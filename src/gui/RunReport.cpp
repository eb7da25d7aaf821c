// SPDX-License-Identifier: Apache-2.0

#include "gui/RunReport.h"

#include "migration/report/ReportFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Compares cleaned absolute paths, so "./config.ini" and its full path match; only an installed
// program's own config.ini gets the user's report folder, and any other config gets "rapporti"
// beside it.
QString ReportFolderFor(const QString& configIni, const AppLocations& where) {
    // By path: QFileInfo takes two files that do not exist yet for one.
    const auto path = [](const QString& file) {
        return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    };
    if (!where.IsPortable() && path(configIni) == path(where.ConfigIni()))
        return where.ReportFolder();
    return QDir(QFileInfo(configIni).absolutePath()).filePath(QStringLiteral("rapporti"));
}

QString WriteRunReport(const QString& folder, const QDateTime& when, const QString& name,
                       const migration::ReportRun& run, const migration::ImportSummary& summary,
                       QString* error) {
    return WriteRunReport(folder, when, name, migration::reportJson(run, summary), error);
}

QString WriteRunReport(const QString& folder, const QDateTime& when, const QString& name,
                       const QJsonObject& report, QString* error) {
    const QDir dir(folder);
    // mkpath makes the folder and any missing parents, and also succeeds when the folder already
    // exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        // Worded for the operator by OperatorText, as the core's errors are.
        *error = QCoreApplication::translate("RunReport", "cannot make the folder \"%1\"")
                     .arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    const QString stem = when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss_")) + name;
    QString path = dir.filePath(stem + QStringLiteral(".json"));
    // Counts up from 2 to the first free name: with stem.json and stem-2.json taken, stem-3.json
    // is written.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.json").arg(stem).arg(n));
    // A failed write returns no path, and *error then holds the writer's reason.
    if (!migration::ReportFile(path).write(report, error))
        return QString();
    return path;
}
