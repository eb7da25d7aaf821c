// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

namespace db {

// An expression giving a row's record number out of rdb$db_key (relation in
// bytes 1-2, the number's upper byte in 3, the lower four from 5, low
// first), whose bytes do not sort by it: ordered by it, rows come in the
// order the engine stores them, which is the order a query without ORDER BY
// returns them in.
QString recordNumberSql();

} // namespace db
