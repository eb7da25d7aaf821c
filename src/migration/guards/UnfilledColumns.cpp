// SPDX-License-Identifier: Apache-2.0

#include "migration/guards/UnfilledColumns.h"

#include "db/Connection.h"
#include "db/catalogue/CatalogueNames.h"
#include "db/catalogue/InsertTriggers.h"
#include "db/catalogue/TableMetadata.h"
#include "migration/guards/PatientTargetChecks.h"

namespace migration {

namespace {

// The copier's new-record event and corrections. PAGATO only for entries
// of TIPO 1: the others are refused one by one, not every row.
QStringList setByPatientImport(const QString& table) {
    // Table names are compared exactly, in the upper-case spelling patientTables uses. Any other
    // table gets nothing the import sets itself.
    if (table == QLatin1String("CARTELLE"))
        return {QStringLiteral("MOD_SCONTO")};
    if (table == QLatin1String("IMMAGINI"))
        return {QStringLiteral("NUMERO_CARTELLA")};
    if (table == QLatin1String("CONTAB"))
        return {QStringLiteral("PAGATO")};
    return {};
}

} // namespace

// Keeps the order of required. A column is dropped when the source table has it or when its
// upper-cased name is in setByImport. So "pagato" is dropped by "PAGATO".
QStringList columnsWithoutSource(const QStringList& required, const db::CatalogueNames& source,
                                 const QString& sourceTable, const QStringList& setByImport) {
    QStringList out;
    for (const QString& column : required)
        if (!source.hasColumn(sourceTable, column) && !setByImport.contains(column.toUpper()))
            out << column;
    return out;
}

QList<UnfilledColumn> patientUnfilledColumns(db::Connection& source, db::Connection& target) {
    const std::shared_ptr<const db::CatalogueNames> from = db::catalogueNames(source);
    const std::shared_ptr<const db::CatalogueNames> to = db::catalogueNames(target);
    QStringList tables;
    // Only tables both sides have, kept in patientTables order.
    for (const QString& table : patientTables())
        if (from->hasTable(table) && to->hasTable(table))
            tables << table;
    const QHash<QString, db::ColumnDefaults> defaults = db::columnDefaults(target, tables);
    QList<UnfilledColumn> out;
    for (const QString& table : tables)
        for (const QString& column : columnsWithoutSource(defaults.value(table).required, *from,
                                                          table, setByPatientImport(table)))
            out.append({table, column});
    // Returning here spares the trigger read when every required column is covered.
    if (out.isEmpty())
        return out;
    // Asked only now: through a server each read is a round trip.
    const QHash<QString, db::InsertTriggers> triggers = db::insertTriggers(target, tables);
    // A column some BEFORE INSERT trigger may fill is dropped. What remains would refuse every row
    // of its table.
    out.removeIf(
        [&](const UnfilledColumn& c) { return triggers.value(c.table).mayFill(c.column); });
    return out;
}

} // namespace migration
