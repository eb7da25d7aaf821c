#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace db {
class Connection;
}

namespace migration {

// The values of the target's seven generators at one moment. Generators
// live outside transactions: a trigger that draws a key in a run that is
// then rolled back leaves its generator advanced, so a run that writes
// nothing sets them back.
class GeneratorSnapshot {
public:
    static GeneratorSnapshot take(db::Connection& connection);
    // Sets back each generator whose value moved since.
    void restore(db::Connection& connection) const;
    std::int64_t value(const QString& generator) const;

private:
    QList<QPair<QString, std::int64_t>> values_;
    QStringList stored_; // as the target spells them, quoted
};

} // namespace migration
