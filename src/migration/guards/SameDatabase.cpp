#include "migration/guards/SameDatabase.h"

#include "db/Connection.h"
#include "db/Query.h"

namespace migration {

bool SameDatabase(db::Connection& a, db::Connection& b) {
    a.connect();
    b.connect();
    // The timestamp tells apart equal attachment numbers of two databases.
    db::Query own(b, QStringLiteral("select mon$attachment_id, "
                                    "cast(mon$timestamp as varchar(32)) from mon$attachments "
                                    "where mon$attachment_id = current_connection"));
    own.open();
    if (own.eof())
        return false;
    const std::int64_t id = own.field(0).asInt();
    const QString since = own.field(1).asText();
    own.close();
    db::Query listed(a, QStringLiteral("select count(*) from mon$attachments where "
                                       "mon$attachment_id = :id and "
                                       "cast(mon$timestamp as varchar(32)) = :since"));
    listed.setParam(QStringLiteral("id"), id);
    listed.setParam(QStringLiteral("since"), db::Value::fromText(since));
    return listed.firstInt() > 0;
}

} // namespace migration
