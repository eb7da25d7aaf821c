#include "migration/run/GeneratorSnapshot.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "migration/guards/Generators.h"
#include <QCoreApplication>

namespace migration {

namespace {

// Every generator's value in one statement: through a server each statement
// is a round trip.
QList<std::int64_t> current(db::Connection& connection, const QStringList& generators) {
    QStringList reads;
    for (const QString& g : generators)
        reads << QStringLiteral("gen_id(%1, 0)").arg(g);
    db::Query q(connection, QStringLiteral("select ") + reads.join(QStringLiteral(", ")) +
                                QStringLiteral(" from rdb$database"));
    q.open();
    QList<std::int64_t> values;
    for (int i = 0; i < generatorKindCount; ++i)
        values.append(q.field(i).asInt());
    return values;
}

} // namespace

GeneratorSnapshot GeneratorSnapshot::take(db::Connection& connection) {
    GeneratorSnapshot s;
    s.stored_ = storedGenerators(connection);
    const QList<std::int64_t> values = current(connection, s.stored_);
    for (int i = 0; i < generatorKindCount; ++i)
        s.values_.append({generatorKinds()[static_cast<std::size_t>(i)].generator, values[i]});
    return s;
}

void GeneratorSnapshot::restore(db::Connection& connection) const {
    const QList<std::int64_t> now = current(connection, stored_);
    for (int i = 0; i < values_.size() && i < now.size(); ++i) {
        const std::int64_t value = values_[i].second;
        if (now[i] != value)
            connection.execute(
                QStringLiteral("SET GENERATOR %1 TO %2").arg(stored_[i], QString::number(value)));
    }
}

std::int64_t GeneratorSnapshot::value(const QString& generator) const {
    for (const auto& [name, value] : values_)
        if (name.compare(generator, Qt::CaseInsensitive) == 0)
            return value;
    throw db::DbError(
        QCoreApplication::translate("GeneratorSnapshot", "No generator %1 in the snapshot")
            .arg(generator));
}

} // namespace migration
