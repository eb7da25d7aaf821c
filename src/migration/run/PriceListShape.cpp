#include "migration/run/PriceListShape.h"

#include "db/CatalogueNames.h"
#include "db/Connection.h"
#include "db/TableMetadata.h"
#include "migration/guards/GuardError.h"
#include "migration/guards/RunTransaction.h"
#include "migration/guards/UnfilledColumns.h"
#include "migration/run/PriceListTable.h"

#include <optional>

namespace migration {

namespace {

// What the target makes of the create statement, its domains included: a
// table made under a name of its own in a transaction that is then undone.
// Nothing when the target refuses the statement: the run then meets that
// under the price list's own name.
std::optional<QStringList> requiredColumns(db::Connection& target) {
    const std::shared_ptr<const db::CatalogueNames> names = db::catalogueNames(target);
    QString scratch = QStringLiteral("QVIMP_PROVA_PREZZIARIO");
    for (int i = 2; names->hasTable(scratch); ++i)
        scratch = QStringLiteral("QVIMP_PROVA_PREZZIARIO_%1").arg(i);
    RunTransaction probe(target, {});
    try {
        target.execute(priceListCreateSql(scratch));
    } catch (const db::DbError&) {
        return std::nullopt;
    }
    const QStringList required = db::columnDefaults(target, scratch).required;
    probe.rollback();
    return required;
}

} // namespace

void checkPriceListColumns(db::Connection& source, db::Connection& target) {
    // CONVENZIONE by the new-record event, PREZZOTOT by the "codici"
    // correction.
    const QStringList setByImport = {QStringLiteral("CONVENZIONE"), QStringLiteral("PREZZOTOT")};
    const std::optional<QStringList> required = requiredColumns(target);
    if (!required)
        return;
    const std::shared_ptr<const db::CatalogueNames> from = db::catalogueNames(source);
    QList<UnfilledColumn> unfilled;
    // A source table that is missing stops the run when it is read.
    for (const QString& table : priceListTables())
        if (from->hasTable(table))
            for (const QString& column : columnsWithoutSource(*required, *from, table, setByImport))
                unfilled.append({table, column});
    if (!unfilled.isEmpty())
        throw GuardError::unfilledColumns(std::move(unfilled));
}

} // namespace migration
