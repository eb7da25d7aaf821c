// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <optional>

namespace diagnosis {

// What this machine tells of a database file: who may write it and where.
struct FileFacts {
    bool exists = false;
    QString owner;
    QString group;
    unsigned mode = 0; // permission bits, as chmod takes them
    bool readOnlyMedium = false;
    QString storageRoot;
    qint64 bytesAvailable = -1; // -1: unknown
};

// The facts of a file of this machine (of its folder when the file is
// missing); nullopt when neither is here.
std::optional<FileFacts> localFileFacts(const QString& path);

// The account this process runs as.
QString processAccount();

// "0444" for 0444.
QString modeText(unsigned mode);

} // namespace diagnosis
