// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ComparisonResult.h"

#include <QHash>
#include <QList>
#include <cstdint>

namespace db {
class Connection;
}

namespace migration {

// Highest keys already known, each by the statement that would read it
// (highestKeySql); the tables of the others are read.
using HighestKeys = QHash<QString, std::int64_t>;

// The statement that reads the highest key of table (0 when empty).
QString highestKeySql(const QString& table, const QString& column);

// Each of the target's key generators that stands below the highest key of
// its table: the target product's next insert there would draw a key already
// taken. One difference per such generator, with the value it should have.
QList<RowDifference> generatorsBehind(db::Connection& target, const HighestKeys& known = {});

} // namespace migration
