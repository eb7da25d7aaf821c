// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "cli/ImportOptions.h"

#include <QString>

namespace db {
class Connection;
class DbError;
} // namespace db

// "\"FILE\"" or "\"FILE\" on HOST", as messages name a database.
QString databaseName(const QString& host, const QString& file);

// Two names for one local file would make a run read what it writes.
bool sameDatabase(const ImportOptions& options);

// Whether the report file is one of the run's database files, by file
// identity: replacing the report would replace that database. A database on
// another machine is never taken for a local file.
bool reportIsADatabase(const ImportOptions& options);

// Connects one database, naming it (role, host, file) when that fails, with
// what the failure means and what to do on the lines after, when known.
bool connectDatabase(db::Connection& connection, const char* role, const QString& host,
                     const QString& file, QString* error);

// What a failure of a run means and what to do, on two lines; empty when
// the situation is none of those known.
QString explainFailure(const db::DbError& error);

// The refusal of a read-only target, with its remedy on the line after.
QString readOnlyTargetText(const QString& file);
