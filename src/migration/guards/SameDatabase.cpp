#include "migration/guards/SameDatabase.h"

#include "db/ActiveTransactions.h"
#include "db/Connection.h"
#include "db/Query.h"

namespace migration {

namespace {

// The monitoring tables tell as well, but the engine cannot fill them while
// an attachment's file name is over 255 bytes: kept for read-only databases,
// which list no running transaction.
bool MonitoringSaysSame(db::Connection& a, db::Connection& b) {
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

} // namespace

bool SameDatabase(db::Connection& a, db::Connection& b) {
    a.connect();
    b.connect();
    const bool readOnly = db::IsReadOnlyDatabase(a);
    if (readOnly != db::IsReadOnlyDatabase(b))
        return false;
    if (readOnly)
        return MonitoringSaysSame(a, b);
    db::OpenTransaction probe(b);
    if (!db::ActiveTransactions(a).contains(probe.number()))
        return false;
    // A transaction of another database may bear the same number; it would
    // not end just when the probe does.
    probe.end();
    return !db::ActiveTransactions(a).contains(probe.number());
}

} // namespace migration
