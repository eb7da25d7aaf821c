#pragma once

#include "migration/ImportSummary.h"

#include <QJsonObject>
#include <QSaveFile>
#include <QString>

// What the report file says about the run besides the summary itself.
struct ReportRun {
    QString command; // "pazienti" or "prezzi"
    QString sourceHost, sourceFile, targetHost, targetFile;
    int status = 0;
    QString error; // empty unless an error stopped the run
};

// The report as JSON: the run, the counts per table, the notes, the
// generators and every refused row with its key values and message.
QJsonObject reportJson(const ReportRun& run, const migration::ImportSummary& summary);

// The report file is made before the import starts, so that a path that
// cannot be written stops the command before any row moves; it replaces
// an older file only when written whole.
class ReportFile {
public:
    explicit ReportFile(const QString& path) : file_(path) {}
    bool open(QString* error);
    bool write(const QJsonObject& report, QString* error);

private:
    QSaveFile file_;
};
