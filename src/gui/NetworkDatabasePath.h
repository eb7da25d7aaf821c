// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

// Where a database chosen through a Windows network path lies, as the server
// sees it.
struct NetworkDatabasePath {
    QString host;
    QString file;
};

// True for a path that begins with a backslash (\\server\share\rest).
bool IsNetworkPath(const QString& path);

// Splits \\server\share\rest into the server and share:\rest: a share named
// after a drive letter ("c") becomes that drive on the server. The colon always
// goes after the share's first character, whatever the share is called
// (\\srv\dati\a.fdb gives d:ati\a.fdb), as the database server expects a drive.
NetworkDatabasePath SplitNetworkPath(const QString& path);
