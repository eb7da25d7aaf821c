// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

// Connection-parameter text: "key=value" lines joined by CR LF, handed whole
// to a connection. Values go in as given (nothing quoted, escaped or trimmed);
// one holding a line break or a NUL is refused (db::DbError), as it would
// make a line of its own.
// dbKind: 0 Firebird file, 1 MySQL database, 2 MySQL database of a cloud
// account (schema + file-kind suffix + file); any other kind gives "".
QString BuildDbParams(const QString& host, const QString& file, int dbKind, int fileKind,
                      const QString& schema);

// BuildDbParams(host, file, dbKind, 0, "") followed by the login lines.
QString BuildDbLoginParams(const QString& host, const QString& file, int dbKind,
                           const QString& user, const QString& password);

// The infix between a cloud account's schema prefix and a file name for a
// file kind: 0 "_p_", 1 "_c_", 2 "_a_", 3 "_m_"; empty for any other kind.
QString SchemaSuffix(int fileKind);

// Folder where a Firebird file named without any folder is looked for
// (AppLocations), with a trailing separator.
QString DefaultDatabaseFolder();
