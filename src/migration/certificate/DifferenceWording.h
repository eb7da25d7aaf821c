// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ComparisonResult.h"

#include <QString>

namespace migration {

// A difference the proof found, in the operator's language: its kind
// ("different", "missing, refused by the import"), where the row is, and
// what differs.
QString differenceKindName(const RowDifference& d);
QString differencePlace(const RowDifference& d);
QString differenceWhat(const RowDifference& d);

} // namespace migration
