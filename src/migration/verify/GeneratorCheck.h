// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ComparisonResult.h"

#include <QList>

namespace db {
class Connection;
}

namespace migration {

// Each of the target's key generators that stands below the highest key of
// its table: the target product's next insert there would draw a key already
// taken. One difference per such generator, with the value it should have.
QList<RowDifference> generatorsBehind(db::Connection& target);

} // namespace migration
