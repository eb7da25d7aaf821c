// SPDX-License-Identifier: Apache-2.0

#include "gui/NetworkDatabasePath.h"

bool IsNetworkPath(const QString& path) {
    return path.startsWith(QLatin1Char('\\'));
}

// Skips the two leading backslashes, so \\srv\c\db\a.fdb gives host srv and file c:\db\a.fdb. A
// file that already holds c: stays as it is, and a path with no further backslash gives only the
// host.
NetworkDatabasePath SplitNetworkPath(const QString& path) {
    const QString rest = path.mid(2);
    const qsizetype slash = rest.indexOf(QLatin1Char('\\'));
    NetworkDatabasePath result;
    if (slash < 0) {
        result.host = rest;
        return result;
    }
    result.host = rest.left(slash);
    QString file = rest.mid(slash + 1);
    if (!file.isEmpty() && (file.size() < 2 || file.at(1) != QLatin1Char(':')))
        file.insert(1, QLatin1Char(':'));
    result.file = file;
    return result;
}
