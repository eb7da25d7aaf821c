// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/guards/TargetTableRows.h"

#include <QList>
#include <QStringList>

namespace db {
class CatalogueNames;
class Connection;
class Query;
} // namespace db

namespace migration {

// The tables a patient import writes, in the order it writes them, named as
// reports name them; a database may spell them in any case.
const QStringList& patientTables();

// GuardError::sameDatabase() when source and target are one database, by
// the engine's word; a db::DbError when that cannot be told.
void checkNotSameDatabase(db::Connection& source, db::Connection& target);

// GuardError::wrongSource() when the source lacks a table or column the
// import reads from it by name, or holds what only the target product makes.
void checkPatientSource(db::Connection& source, bool notes);

// checkNotSameDatabase(), checkPatientSource(), then GuardError::wrongTarget()
// naming what the target lacks of what the import writes, corrects and
// realigns (notes: the diary counts), then GuardError::unfilledColumns()
// naming the target's columns that would refuse every row.
void checkPatientTarget(db::Connection& source, db::Connection& target, bool notes);

// The row count of each patient table, as the columns of a select "from
// rdb$database", so that the caller can count in a statement it runs anyway.
QStringList patientRowCountColumns(const db::CatalogueNames& names);
// Those counts read back from q's columns first, first + 1, ...
QList<TargetTableRows> patientRowCounts(db::Query& q, int first);
// GuardError::targetNotEmpty() when any count is above 0.
void checkTargetEmpty(const QList<TargetTableRows>& counts);

// The checks that come before an import's progress window: one database
// given twice, or a target that is not a target patient file, is refused
// (checkPatientTarget), and only then are the rows the target holds
// returned, so that the operator can be asked before they are written
// beside. The import makes every check again itself.
QList<TargetTableRows> checkBeforePatientImport(db::Connection& source, db::Connection& target,
                                                bool notes);

} // namespace migration
