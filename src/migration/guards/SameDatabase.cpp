// SPDX-License-Identifier: Apache-2.0

#include "migration/guards/SameDatabase.h"

#include "common/SameFile.h"
#include "db/ActiveTransactions.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace migration {

namespace {

// The longest file name the monitoring tables hold.
constexpr int MonitoredNameBytes = 255;

// The file of a database the engine inside this program opens; empty
// through a server, whose paths are its machine's.
QString EmbeddedFile(const db::Connection& c) {
    return c.param(QStringLiteral("Server")).isEmpty() ? c.param(QStringLiteral("Database"))
                                                       : QString();
}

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
    if (readOnly) {
        // Two files of this machine are one when the system says so, however
        // long their names.
        const QString fileA = EmbeddedFile(a), fileB = EmbeddedFile(b);
        if (QFileInfo::exists(fileA) && QFileInfo::exists(fileB))
            return IsSameFile(fileA, fileB);
        try {
            return MonitoringSaysSame(a, b);
        } catch (const db::DbError& e) {
            for (const db::Connection* c : {&a, &b}) {
                const QString file = c->param(QStringLiteral("Database"));
                if (file.toUtf8().size() > MonitoredNameBytes)
                    throw e.withContext(
                        QCoreApplication::translate(
                            "SameDatabase",
                            "the server lists a read-only database under a file name of at most "
                            "%1 bytes, and \"%2\" has %3: give it a shorter path")
                            .arg(MonitoredNameBytes)
                            .arg(file)
                            .arg(file.toUtf8().size()));
            }
            throw;
        }
    }
    db::OpenTransaction probe(b);
    if (!db::ActiveTransactions(a).contains(probe.number()))
        return false;
    // A transaction of another database may bear the same number; it would
    // not end just when the probe does.
    probe.end();
    return !db::ActiveTransactions(a).contains(probe.number());
}

} // namespace migration
