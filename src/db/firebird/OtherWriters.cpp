// SPDX-License-Identifier: Apache-2.0

#include "db/OtherWriters.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace db {

// Lists the other non-system attachments that hold a transaction in state 1 that is not read-only,
// ordered by attachment id.
QList<OtherWriter> OtherWriters(Connection& connection) {
    QList<OtherWriter> writers;
    try {
        Query q(connection,
                QStringLiteral("select a.mon$remote_process, a.mon$remote_pid, "
                               "coalesce(a.mon$remote_host, a.mon$remote_address) from "
                               "mon$attachments a where a.mon$attachment_id <> current_connection "
                               "and a.mon$system_flag = 0 and exists (select 1 from "
                               "mon$transactions t where t.mon$attachment_id = "
                               "a.mon$attachment_id and t.mon$state = 1 and t.mon$read_only = 0) "
                               "order by a.mon$attachment_id"));
        q.open();
        for (; !q.eof(); q.next()) {
            OtherWriter w;
            // Null fields become empty text or pid 0. The texts are trimmed of surrounding spaces,
            // and the host falls back to the remote address.
            w.process = q.field(0).isNull() ? QString() : q.field(0).asText().trimmed();
            w.pid = q.field(1).isNull() ? 0 : q.field(1).asInt();
            w.host = q.field(2).isNull() ? QString() : q.field(2).asText().trimmed();
            writers.append(w);
        }
    } catch (const DbError&) {
        // Who else writes is a courtesy to the operator; the refusal stands without it.
        writers.clear();
    }
    return writers;
}

} // namespace db
