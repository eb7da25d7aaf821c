// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QJsonObject>
#include <QString>

namespace migration {

// The report file replaces an older one only when written whole: each write
// goes to a temporary file beside it, renamed into place.
class ReportFile {
public:
    explicit ReportFile(const QString& path) : path_(path) {}
    // Whether the file can be made, so that a path that cannot be written
    // stops the command before any row moves. Leaves the path as it was.
    bool open(QString* error) const;
    // Replaces the file with the report; may be called more than once.
    bool write(const QJsonObject& report, QString* error) const;
    const QString& path() const { return path_; }

private:
    QString path_;
};

} // namespace migration
