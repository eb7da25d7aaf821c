// SPDX-License-Identifier: Apache-2.0

#include "db/DatabaseIdentity.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace db {

DatabaseIdentity EngineDatabaseIdentity(Connection& connection) {
    DatabaseIdentity identity;
    if (!connection.connected())
        return identity;
    try {
        Query created(connection, QStringLiteral("select mon$creation_date from mon$database"));
        created.open();
        if (!created.eof())
            identity.created = created.field(0).asValue().asDateTime();
        created.close();
        // Firebird 3 keeps the GUID in the header but shows it to no query.
        Query hasGuid(connection, QStringLiteral("select count(*) from rdb$relation_fields where "
                                                 "rdb$relation_name = 'MON$DATABASE' and "
                                                 "rdb$field_name = 'MON$GUID'"));
        if (hasGuid.firstInt() > 0) {
            Query guid(connection, QStringLiteral("select mon$guid from mon$database"));
            guid.open();
            if (!guid.eof())
                identity.guid = guid.field(0).asText().trimmed();
        }
    } catch (const DbError& e) {
        // The monitoring tables cannot take a file name over 255 bytes: the
        // identity is then left unsaid.
        if (e.isLostLink())
            throw;
    }
    return identity;
}

} // namespace db
