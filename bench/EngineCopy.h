// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QJsonArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The engine alone doing the patient-file import's work inside one database:
// a copy of the source patient file gets empty tables shaped as the target's
// (named Q_ANAGRAFICA and so on, with the target's constraints, triggers,
// generators and domain), then INSERT ... SELECT fills them with the rows
// the import stored, with the same corrections, one statement per table;
// an UPDATE appends the notes to the latest charts and the generators are
// set.
struct EngineCopyResult {
    double seconds = 0;
    double cpuSeconds = 0;  // this process's user and system time, engine threads included
    double copySeconds = 0; // the five INSERT ... SELECT alone
    double copyCpuSeconds = 0;
    QMap<QString, qint64> stored; // rows per target table
};

// Adds the target-shaped tables to the database at path (not timed).
void prepareEngineCopy(const QString& path);

// Runs the copy, leaving out the rows that the import's report lists as
// refused (its "refused" array), and times it.
EngineCopyResult runEngineCopy(const QString& path, const QJsonArray& refused);

// The five patient tables, in the order the import copies them.
extern const QStringList CopiedTables;

// What the import stores in a target column (upper case), as an expression
// over the source row s; empty when the target fills it itself.
QString copiedExpression(const QString& table, const QString& upperColumn,
                         const QMap<QString, QString>& sourceColumns);

// The condition on the source row s that the import reads; empty for all.
QString copiedRowsCondition(const QString& table);

// A table's columns, upper case -> as stored.
QMap<QString, QString> columnsOf(db::Connection& c, const QString& table);

QString quoted(const QString& name);
QString engineParams(const QString& path);
double processCpuSeconds(); // this process's user and system seconds
