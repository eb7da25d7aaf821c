// SPDX-License-Identifier: Apache-2.0

#include "migration/run/PriceListShape.h"

#include "db/Connection.h"
#include "db/catalogue/CatalogueNames.h"
#include "db/catalogue/TableMetadata.h"
#include "db/catalogue/UserDomains.h"
#include "migration/guards/GuardError.h"
#include "migration/guards/RunTransaction.h"
#include "migration/guards/UnfilledColumns.h"
#include "migration/run/PriceListTable.h"

#include <QSet>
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

void checkPriceListSource(db::Connection& source) {
    const std::shared_ptr<const db::CatalogueNames> names = db::catalogueNames(source);
    ShapeFacts missing;
    for (const QString& table : priceListTables())
        if (!names->hasTable(table))
            missing.append({ShapeFact::Kind::MissingTable, table, {}});
    // The domains the new tables are made on: the target product defines
    // them all, the source product none. One alone may be anybody's.
    QSet<QString> domains;
    for (const QString& name : db::userDomains(source))
        domains.insert(name.toUpper());
    ShapeFacts marks;
    for (const char* domain : {"VALUTA", "TIPOSPEC", "BOOL"})
        if (domains.contains(QLatin1String(domain)))
            marks.append({ShapeFact::Kind::TargetDomain, QLatin1String(domain), {}});
    if (marks.size() < 3)
        marks.clear();
    if (!missing.isEmpty() || !marks.isEmpty())
        throw GuardError::wrongSource(std::move(missing), std::move(marks));
}

void checkPriceListColumns(db::Connection& source, db::Connection& target) {
    // CONVENZIONE by the new-record event, PREZZOTOT by the "codici"
    // correction.
    const QStringList setByImport = {QStringLiteral("CONVENZIONE"), QStringLiteral("PREZZOTOT")};
    const std::optional<QStringList> required = requiredColumns(target);
    if (!required)
        return;
    const std::shared_ptr<const db::CatalogueNames> from = db::catalogueNames(source);
    QList<UnfilledColumn> unfilled;
    // A missing source table was refused before.
    for (const QString& table : priceListTables())
        if (from->hasTable(table))
            for (const QString& column : columnsWithoutSource(*required, *from, table, setByImport))
                unfilled.append({table, column});
    if (!unfilled.isEmpty())
        throw GuardError::unfilledColumns(std::move(unfilled));
}

} // namespace migration
