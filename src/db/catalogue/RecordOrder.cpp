// SPDX-License-Identifier: Apache-2.0

#include "db/catalogue/RecordOrder.h"

namespace db {

// Substring positions count from 1 and 4294967296 is 2 to the 32nd, so byte 3 stands above bytes 5
// to 8 read low byte first; byte 4 plays no part.
QString recordNumberSql() {
    return QStringLiteral("ascii_val(substring(rdb$db_key from 3 for 1)) * 4294967296 + "
                          "ascii_val(substring(rdb$db_key from 8 for 1)) * 16777216 + "
                          "ascii_val(substring(rdb$db_key from 7 for 1)) * 65536 + "
                          "ascii_val(substring(rdb$db_key from 6 for 1)) * 256 + "
                          "ascii_val(substring(rdb$db_key from 5 for 1))");
}

} // namespace db
