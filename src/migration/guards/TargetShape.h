#pragma once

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

// "table T" and "column T.C" for each of these the catalogue lacks.
QStringList missingTables(const db::CatalogueNames& names, const QList<NamedTable>& tables);

// The file's own generators, upper-cased.
QSet<QString> upperGenerators(db::Connection& file);

// What a target patient file lacks of what the import writes, corrects and
// realigns: "table SCLINICA", "column CARTELLE.MOD_SCONTO", "generator
// IMG_ID_GEN". Empty when it has it all. notes: the diary column counts too.
QStringList missingFromPatientTarget(db::Connection& target, bool notes);

} // namespace migration
