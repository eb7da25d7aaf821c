#pragma once

#include "db/Connection.h"
#include "db/Query.h"

#include <QString>
#include <QStringList>
#include <ostream>

// Readable failures: texts print as texts, not as arrays of characters.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace qvtest {

// Runs each statement in turn.
inline void run(db::Connection& c, const QStringList& statements) {
    for (const QString& sql : statements)
        c.execute(sql);
}

// Every row of a query, its columns as text joined by "|", null as "<null>".
inline QStringList rows(db::Connection& c, const QString& sql) {
    db::Query q(c, sql);
    QStringList out;
    for (q.open(); !q.eof(); q.next()) {
        QStringList cells;
        for (int i = 0; i < q.fieldCount(); ++i)
            cells << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asText());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

inline QString one(db::Connection& c, const QString& sql) {
    const QStringList r = rows(c, sql);
    return r.isEmpty() ? QStringLiteral("<no row>") : r.first();
}

} // namespace qvtest
