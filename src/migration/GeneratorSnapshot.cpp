/*
 * Records each known generator's value so it can be set back after a rollback, leaving unspent any
 * keys the run drew; take reads the values, restore writes them back and value looks one up.
 */
#include "migration/GeneratorSnapshot.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "migration/Generators.h"

namespace migration {

namespace {

std::int64_t current(db::Connection& connection, const QString& generator) {
    // An increment of 0 reads the generator without moving it.
    db::Query q(connection,
                QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(generator));
    return q.firstInt();
}

} // namespace

GeneratorSnapshot GeneratorSnapshot::take(db::Connection& connection) {
    GeneratorSnapshot s;
    for (const GeneratorKind& g : generatorKinds())
        s.values_.append({g.generator, current(connection, g.generator)});
    return s;
}

void GeneratorSnapshot::restore(db::Connection& connection) const {
    for (const auto& [generator, value] : values_) {
        // Only generators that moved are set, which spares a statement for each of the rest.
        if (current(connection, generator) != value)
            connection.execute(QStringLiteral("SET GENERATOR %1 TO %2").arg(generator).arg(value));
    }
}

std::int64_t GeneratorSnapshot::value(const QString& generator) const {
    // Names are matched ignoring case, and a name that was not taken throws DbError rather than
    // returning 0.
    for (const auto& [name, value] : values_)
        if (name.compare(generator, Qt::CaseInsensitive) == 0)
            return value;
    throw db::DbError(QStringLiteral("No generator %1 in the snapshot").arg(generator));
}

} // namespace migration
