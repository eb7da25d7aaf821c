// SPDX-License-Identifier: Apache-2.0

#include "migration/report/ReportFile.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSaveFile>

namespace migration {

namespace {

// Names the file and the error QSaveFile last recorded, worded in the "ReportFile" translation
// context.
QString failure(const QSaveFile& file) {
    return QCoreApplication::translate("ReportFile", "cannot write the report file \"%1\": %2")
        .arg(file.fileName(), file.errorString());
}

} // namespace

// Opening QSaveFile makes only its temporary file, so success proves the directory can be written
// while the report at the path stays as it was.
bool ReportFile::open(QString* error) const {
    // The temporary file is dropped uncommitted when it goes out of scope.
    QSaveFile file(path_);
    if (file.open(QIODevice::WriteOnly))
        return true;
    *error = failure(file);
    return false;
}

bool ReportFile::write(const QJsonObject& report, QString* error) const {
    QSaveFile file(path_);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(report).toJson(QJsonDocument::Indented));
        // commit renames the temporary into place; when it fails, or the open did, the old report
        // stays and the temporary is dropped.
        if (file.commit())
            return true;
    }
    *error = failure(file);
    return false;
}

} // namespace migration
