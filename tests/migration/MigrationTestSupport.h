// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Connection.h"
#include "db/Query.h"
#include "migration/guards/ShapeFact.h"
#include "support/PracticeSchemas.h"

#include <QString>
#include <QStringList>
#include <ostream>

// Readable failures: texts print as texts, not as arrays of characters.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace migration {
inline void PrintTo(const ShapeFact& f, std::ostream* os) {
    *os << "{kind " << static_cast<int>(f.kind) << ", " << f.name.toStdString()
        << (f.column.isEmpty() ? "" : "." + f.column.toStdString()) << '}';
}
} // namespace migration

namespace qvtest {

// What a shape guard says a file lacks, or holds of the target product's.
inline migration::ShapeFact missingTable(const QString& table) {
    return {migration::ShapeFact::Kind::MissingTable, table, {}};
}
inline migration::ShapeFact missingColumn(const QString& table, const QString& column) {
    return {migration::ShapeFact::Kind::MissingColumn, table, column};
}
inline migration::ShapeFact missingGenerator(const QString& generator) {
    return {migration::ShapeFact::Kind::MissingGenerator, generator, {}};
}
inline migration::ShapeFact targetTable(const QString& table) {
    return {migration::ShapeFact::Kind::TargetTable, table, {}};
}
inline migration::ShapeFact targetGenerator(const QString& generator) {
    return {migration::ShapeFact::Kind::TargetGenerator, generator, {}};
}
inline migration::ShapeFact targetDomain(const QString& domain) {
    return {migration::ShapeFact::Kind::TargetDomain, domain, {}};
}

// Runs each statement in turn.
inline void run(db::Connection& c, const QStringList& statements) {
    for (const QString& sql : statements)
        c.execute(sql);
}

inline void MakeTargetPatientFile(db::Connection& c) {
    run(c, TargetPatientFileStatements());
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
