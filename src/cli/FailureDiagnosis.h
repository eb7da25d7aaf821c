// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <vector>

namespace db {
class Connection;
class DbError;
} // namespace db

// One database of a run as the operator knows it.
struct NamedDatabase {
    QString description; // "target patient file \"/data/qv.fdb\""
    db::Connection* connection;
};

// When an error says that a table, column, generator or domain is missing,
// finds which database lacks it, so that the message can name it: the
// server's text names the object but not the database. Returns e.g.
// "the target patient file \"/data/qv.fdb\" has no table CLINICA", or an
// empty text when the error is of another kind or every database has it.
QString diagnoseMissingObject(const db::DbError& error,
                              const std::vector<NamedDatabase>& databases);

// The price-list import drops a table and creates it again, swallowing a
// failed drop; the create then only says that the table exists. Returns
// e.g. "the table CODICI2 of the target configuration database \"x.fdb\"
// could not be dropped: another connection is probably using it", or empty.
QString diagnoseUndroppedTable(const db::DbError& error, const QString& targetDescription);
