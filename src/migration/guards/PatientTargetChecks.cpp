// SPDX-License-Identifier: Apache-2.0

#include "migration/guards/PatientTargetChecks.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"
#include "migration/guards/GuardError.h"
#include "migration/guards/SameDatabase.h"
#include "migration/guards/SourceShape.h"
#include "migration/guards/TargetShape.h"
#include "migration/guards/TextCharacterSets.h"
#include "migration/guards/UnfilledColumns.h"
#include <QCoreApplication>

namespace migration {

const QStringList& patientTables() {
    // The order of these five tables is shared by patientRowCountColumns() and patientRowCounts(),
    // which must agree on it.
    static const QStringList tables = {QStringLiteral("ANAGRAFICA"), QStringLiteral("CARTELLE"),
                                       QStringLiteral("CLINICA"), QStringLiteral("CONTAB"),
                                       QStringLiteral("IMMAGINI")};
    return tables;
}

void checkNotSameDatabase(db::Connection& source, db::Connection& target) {
    bool same = false;
    try {
        same = SameDatabase(source, target);
    } catch (const db::DbError& e) {
        // A database error while comparing is rethrown with context. Only a comparison that finds
        // one database raises sameDatabase.
        throw e.withContext(QCoreApplication::translate(
            "PatientTargetChecks",
            "Cannot tell whether the source and the target are one database"));
    }
    if (same)
        throw GuardError::sameDatabase();
}

void checkPatientSource(db::Connection& source, bool notes) {
    // Both are read before any throw, so one error carries both the marks and what is missing.
    ShapeFacts marks = targetProductMarks(source);
    ShapeFacts missing = missingFromPatientSource(source, notes);
    if (!marks.isEmpty() || !missing.isEmpty())
        throw GuardError::wrongSource(std::move(missing), std::move(marks));
}

void checkPatientTarget(db::Connection& source, db::Connection& target, bool notes) {
    checkNotSameDatabase(source, target);
    // Given the wrong way round, the source is the one to name first.
    checkPatientSource(source, notes);
    // The target is examined only after the source has passed.
    ShapeFacts missing = missingFromPatientTarget(target, notes);
    if (!missing.isEmpty())
        throw GuardError::wrongTarget(std::move(missing));
    // A character-set failure raises its own error here, before the unfilled columns are sought.
    checkTextCharacterSets(source, target, patientTables(), notes);
    if (QList<UnfilledColumn> unfilled = patientUnfilledColumns(source, target);
        !unfilled.isEmpty())
        throw GuardError::unfilledColumns(std::move(unfilled));
}

QStringList patientRowCountColumns(const db::CatalogueNames& names) {
    QStringList each;
    for (const QString& table : patientTables())
        each << QStringLiteral("(select count(*) from %1)").arg(names.table(table));
    return each;
}

// first is the column where the counts begin, so they can follow other columns in the same select.
// patientTables().size() fields are read from there.
QList<TargetTableRows> patientRowCounts(db::Query& q, int first) {
    QList<TargetTableRows> counts;
    for (int i = 0; i < patientTables().size(); ++i)
        counts.append({patientTables()[i], q.field(first + i).asInt()});
    return counts;
}

void checkTargetEmpty(const QList<TargetTableRows>& counts) {
    // Any table with a row throws, and the error lists every count, zeros included.
    for (const TargetTableRows& t : counts)
        if (t.rows > 0)
            throw GuardError::targetNotEmpty(counts);
}

QList<TargetTableRows> checkBeforePatientImport(db::Connection& source, db::Connection& target,
                                                bool notes) {
    // A file that is not a target is refused as such, never first asked
    // about as a target that holds rows.
    checkPatientTarget(source, target, notes);
    // A single row from rdb$database carries all five counts in one query.
    db::Query count(
        target, QStringLiteral("select ") +
                    patientRowCountColumns(*db::catalogueNames(target)).join(QStringLiteral(", ")) +
                    QStringLiteral(" from rdb$database"));
    count.open();
    // The counts are returned without checkTargetEmpty() being applied here; what is done with
    // non-zero counts is up to the caller.
    return patientRowCounts(count, 0);
}

} // namespace migration
