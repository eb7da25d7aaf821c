// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/GeneratorCheck.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"
#include "migration/guards/Generators.h"

#include <QStringList>

namespace migration {

// Builds the statement text with {TABLE.COLUMN} placeholders that CatalogueNames::sql later spells
// for each catalogue. Both names are uppercased, so ("immagini", "id") gives "select
// max({IMMAGINI.ID}) from {IMMAGINI}". That same text is the key looked up in HighestKeys.
QString highestKeySql(const QString& table, const QString& column) {
    return QStringLiteral("select max({%1.%2}) from {%1}").arg(table.toUpper(), column.toUpper());
}

QList<RowDifference> generatorsBehind(db::Connection& target, const HighestKeys& known) {
    // One statement: each generator's value beside its table's highest key.
    const std::shared_ptr<const db::CatalogueNames> names = db::catalogueNames(target);
    // The code takes generators[i] to be the stored name of generatorKinds()[i]. Both lists are
    // indexed by the same i.
    const QStringList generators = storedGenerators(target);
    QStringList columns;
    for (int i = 0; i < generatorKindCount; ++i) {
        // gen_id(g, 0) reads a generator without moving it. A highest key the caller already knows
        // is put in as a constant. Otherwise the max is read by a subquery, and coalesce turns an
        // empty table's null into 0.
        const QString& highest = generatorKinds()[static_cast<std::size_t>(i)].highestKeySql;
        const auto found = known.constFind(highest);
        columns << QStringLiteral("gen_id(%1, 0)").arg(generators[i])
                << (found != known.cend()
                        ? QStringLiteral("cast(%1 as bigint)").arg(*found)
                        : QStringLiteral("coalesce((%1), 0)").arg(names->sql(highest)));
    }
    // rdb$database has exactly one row, so every pair comes back in a single row of 2 *
    // generatorKindCount columns.
    db::Query q(target, QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                            QStringLiteral(" from rdb$database"));
    q.open();
    QList<RowDifference> behind;
    for (int i = 0; i < generatorKindCount; ++i) {
        // The columns alternate. Kind i has its generator at field 2i and its highest key at 2i +
        // 1, so kind 1 reads fields 2 and 3.
        const std::int64_t value = q.field(2 * i).asInt();
        const std::int64_t highest = q.field(2 * i + 1).asInt();
        // Only a generator strictly below the highest key is reported. For example, generator 120
        // against key 125 gives expected "125" and actual "120".
        if (value >= highest)
            continue;
        const GeneratorKind& g = generatorKinds()[static_cast<std::size_t>(i)];
        RowDifference d;
        d.kind = RowDifference::Kind::GeneratorBehind;
        // A generator has no table or column of its own, so both fields carry its name.
        d.table = g.generator.toUpper();
        d.column = g.generator.toUpper();
        d.expected = QString::number(highest);
        d.actual = QString::number(value);
        behind.append(d);
    }
    return behind;
}

} // namespace migration
