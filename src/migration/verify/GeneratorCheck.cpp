// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/GeneratorCheck.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"
#include "migration/guards/Generators.h"

#include <QStringList>

namespace migration {

QList<RowDifference> generatorsBehind(db::Connection& target) {
    // One statement: each generator's value beside its table's highest key.
    const std::shared_ptr<const db::CatalogueNames> names = db::catalogueNames(target);
    const QStringList generators = storedGenerators(target);
    QStringList columns;
    for (int i = 0; i < generatorKindCount; ++i)
        columns << QStringLiteral("gen_id(%1, 0)").arg(generators[i])
                << QStringLiteral("coalesce((%1), 0)")
                       .arg(
                           names->sql(generatorKinds()[static_cast<std::size_t>(i)].highestKeySql));
    db::Query q(target, QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                            QStringLiteral(" from rdb$database"));
    q.open();
    QList<RowDifference> behind;
    for (int i = 0; i < generatorKindCount; ++i) {
        const std::int64_t value = q.field(2 * i).asInt();
        const std::int64_t highest = q.field(2 * i + 1).asInt();
        if (value >= highest)
            continue;
        const GeneratorKind& g = generatorKinds()[static_cast<std::size_t>(i)];
        RowDifference d;
        d.kind = RowDifference::Kind::GeneratorBehind;
        d.table = g.generator.toUpper();
        d.column = g.generator.toUpper();
        d.expected = QString::number(highest);
        d.actual = QString::number(value);
        behind.append(d);
    }
    return behind;
}

} // namespace migration
