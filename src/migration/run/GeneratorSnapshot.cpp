// SPDX-License-Identifier: Apache-2.0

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
    // Reads each generator without moving it: gen_id with step 0 returns where it stands.
    QStringList reads;
    for (const QString& g : generators)
        reads << QStringLiteral("gen_id(%1, 0)").arg(g);
    db::Query q(connection, QStringLiteral("select ") + reads.join(QStringLiteral(", ")) +
                                QStringLiteral(" from rdb$database"));
    q.open();
    QList<std::int64_t> values;
    // The result's fields are read by the kind index, the same order as generatorKinds().
    for (int i = 0; i < generatorKindCount; ++i)
        values.append(q.field(i).asInt());
    return values;
}

} // namespace

GeneratorSnapshot GeneratorSnapshot::take(db::Connection& connection) {
    GeneratorSnapshot s;
    s.stored_ = storedGenerators(connection);
    const QList<std::int64_t> values = current(connection, s.stored_);
    // Each value is paired with its kind's generator name, matching the order of the fields just
    // read.
    for (int i = 0; i < generatorKindCount; ++i)
        s.values_.append({generatorKinds()[static_cast<std::size_t>(i)].generator, values[i]});
    return s;
}

QList<GeneratorValue> GeneratorSnapshot::restore(db::Connection& connection) const {
    // gen_id takes effect at once, outside any transaction; each call
    // returns where the generator then stands.
    QStringList moves;
    // Each call moves a generator by the difference to its snapshot value: snapshot 100, now 130,
    // gives gen_id(g, 100 - 130), which lands it on 100.
    for (int i = 0; i < values_.size() && i < stored_.size(); ++i)
        moves << QStringLiteral("gen_id(%1, %2 - gen_id(%1, 0))")
                     .arg(stored_[i], QString::number(values_[i].second));
    QList<GeneratorValue> left;
    if (moves.isEmpty())
        return left;
    db::Query q(connection, QStringLiteral("select ") + moves.join(QStringLiteral(", ")) +
                                QStringLiteral(" from rdb$database"));
    q.open();
    // A missing row or a field not equal to the snapshot value lists that generator as not set
    // back.
    for (int i = 0; i < moves.size(); ++i)
        if (q.eof() || q.field(i).asInt() != values_[i].second)
            left.append(GeneratorValue{values_[i].first, values_[i].second});
    return left;
}

QList<GeneratorValue> GeneratorSnapshot::values() const {
    QList<GeneratorValue> all;
    for (const auto& [name, value] : values_)
        all.append(GeneratorValue{name, value});
    return all;
}

// The name is matched ignoring case; a name not in the snapshot throws a DbError.
std::int64_t GeneratorSnapshot::value(const QString& generator) const {
    for (const auto& [name, value] : values_)
        if (name.compare(generator, Qt::CaseInsensitive) == 0)
            return value;
    throw db::DbError(
        QCoreApplication::translate("GeneratorSnapshot", "No generator %1 in the snapshot")
            .arg(generator));
}

} // namespace migration
