// SPDX-License-Identifier: Apache-2.0

#include "db/catalogue/UserDomains.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"

namespace db {

QStringList userDomains(Connection& connection) {
    QStringList names;
    // Leaves out the system's domains (a non-zero system flag) and those named from RDB$, which
    // the engine makes for each column; "order by 1" sorts by the one selected column, the name.
    Query q(connection, QStringLiteral("select %1 from rdb$fields where "
                                       "coalesce(rdb$system_flag, 0) = 0 and "
                                       "rdb$field_name not starting with 'RDB$' order by 1")
                            .arg(storedNameSql(QStringLiteral("rdb$field_name"))));
    // Each row gives one name, appended in the order the query returns them.
    for (q.open(); !q.eof(); q.next())
        names << storedName(q.field(0));
    return names;
}

} // namespace db
