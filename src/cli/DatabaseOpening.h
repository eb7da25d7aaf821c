#pragma once

#include "cli/ImportOptions.h"

#include <QString>

namespace db {
class Connection;
}

// "\"FILE\"" or "\"FILE\" on HOST", as messages name a database.
QString databaseName(const QString& host, const QString& file);

// Two names for one local file would make a run read what it writes.
bool sameDatabase(const ImportOptions& options);

// Whether the report file is one of the run's database files, by file
// identity: replacing the report would replace that database. A database on
// another machine is never taken for a local file.
bool reportIsADatabase(const ImportOptions& options);

// Connects one database, naming it (role, host, file) when that fails.
bool connectDatabase(db::Connection& connection, const char* role, const QString& host,
                     const QString& file, QString* error);
