// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/guards/ShapeFact.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace db {
class CatalogueNames;
class Connection;
} // namespace db

namespace migration {

// A table a run names, and the columns of it that it names.
struct NamedTable {
    const char* table;
    QStringList columns;
};

// Each of these tables and columns the catalogue lacks.
ShapeFacts missingTables(const db::CatalogueNames& names, const QList<NamedTable>& tables);

// The file's own generators, upper-cased.
QSet<QString> upperGenerators(db::Connection& file);

// What a target patient file lacks of what the import writes, corrects and
// realigns: tables, columns, generators. Empty when it has it all. notes:
// the diary column counts too.
ShapeFacts missingFromPatientTarget(db::Connection& target, bool notes);

} // namespace migration
