// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ImportSummary.h"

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
    // Sets every generator back, all in one statement, and returns those
    // that the engine then does not show where they stood (another program
    // drew from one meanwhile). Throws when the statement cannot run.
    QList<GeneratorValue> restore(db::Connection& connection) const;
    std::int64_t value(const QString& generator) const;
    // Each generator with the value it had.
    QList<GeneratorValue> values() const;

private:
    QList<QPair<QString, std::int64_t>> values_;
    QStringList stored_; // as the target spells them, quoted
};

} // namespace migration
