#pragma once

#include <QString>

// Connection-parameter text: "key=value" lines joined by CR LF, handed whole
// to a connection. Values go in as given (nothing quoted, escaped or trimmed).
// dbKind: 0 Firebird file, 1 MySQL database, 2 MySQL database of a cloud
// account (schema + file-kind suffix + file); any other kind gives "".
QString BuildDbParams(const QString& host, const QString& file, int dbKind, int fileKind,
                      const QString& schema);

// BuildDbParams(host, file, dbKind, 0, "") followed by the login lines.
QString BuildDbLoginParams(const QString& host, const QString& file, int dbKind,
                           const QString& user, const QString& password);

// Folder where a Firebird file named without any folder is looked for.
QString DefaultDatabaseFolder();
