// SPDX-License-Identifier: Apache-2.0

#include "migration/guards/ColumnsNotCarried.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"
#include "migration/guards/PatientTargetChecks.h"

#include <QHash>
#include <optional>

namespace migration {

namespace {

struct TableColumns {
    QString name; // as the catalogue spells it
    QStringList columns;
};

// Each table's columns in their order, by upper-case table name.
QHash<QString, TableColumns> columnsOf(db::Connection& c) {
    // Reads each user table's columns from the catalogue, with system tables left out by a system
    // flag taken as 0 when null. Sorting by table and then field position keeps each list in the
    // table's column order.
    db::Query q(c, QStringLiteral("select %1, %2 "
                                  "from rdb$relation_fields rf join rdb$relations r on "
                                  "r.rdb$relation_name = rf.rdb$relation_name where "
                                  "coalesce(r.rdb$system_flag, 0) = 0 order by "
                                  "rf.rdb$relation_name, rf.rdb$field_position")
                       .arg(db::storedNameSql(QStringLiteral("rf.rdb$relation_name")),
                            db::storedNameSql(QStringLiteral("rf.rdb$field_name"))));
    QHash<QString, TableColumns> out;
    for (q.open(); !q.eof(); q.next()) {
        const QString table = db::storedName(q.field(0));
        // Keyed upper-case so the upper-case names of patientTables() find a table whatever its
        // stored case. Two stored names that differ only in case share one entry, and the name
        // that is read last is kept.
        TableColumns& t = out[table.toUpper()];
        t.name = table;
        t.columns << db::storedName(q.field(1));
    }
    return out;
}

bool containsName(const QStringList& names, const QString& name) {
    // Case-insensitive, so "Note" and "NOTE" are one column.
    return names.contains(name, Qt::CaseInsensitive);
}

std::optional<std::int64_t> countOf(const QList<QPair<QString, std::int64_t>>& counted,
                                    const QString& column) {
    // The first name that matches without regard to case gives the count.
    for (const auto& [name, values] : counted)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return values;
    return std::nullopt;
}

// The values counted for every column, or none.
bool takeCounted(const CountedValues& counted, TableColumnsNotCarried& t) {
    const auto found = counted.constFind(t.table);
    // The table must be keyed exactly as t.table, the upper-case name from patientTables().
    if (found == counted.cend())
        return false;
    // Works on a copy, so a column without a count leaves t's zeros untouched, and the caller then
    // counts every column itself.
    QList<QPair<QString, std::int64_t>> sourceOnly = t.sourceOnly;
    for (auto& [column, values] : sourceOnly) {
        const std::optional<std::int64_t> n = countOf(*found, column);
        if (!n)
            return false;
        values = *n;
    }
    t.sourceOnly = sourceOnly;
    return true;
}

// The rows the import reads: patients and charts of code above 0.
QString sourceFilter(const db::CatalogueNames& names, const QString& table) {
    // Only ANAGRAFICA and CARTELLE are filtered, on their own spelling of CODICE_CLIENTE, for
    // example " where <column> > 0" with a leading space to follow the table name; other tables
    // count every row.
    return table == QLatin1String("ANAGRAFICA") || table == QLatin1String("CARTELLE")
               ? QStringLiteral(" where %1 > 0")
                     .arg(names.column(table, QStringLiteral("CODICE_CLIENTE")))
               : QString();
}

} // namespace

QList<TableColumnsNotCarried> patientColumnsNotCarried(db::Connection& source,
                                                       db::Connection& target,
                                                       const CountedValues& counted) {
    const QHash<QString, TableColumns> from = columnsOf(source);
    const QHash<QString, TableColumns> to = columnsOf(target);
    QList<TableColumnsNotCarried> out;
    for (const QString& table : patientTables()) {
        // A table missing on either side is skipped and not reported.
        if (!from.contains(table) || !to.contains(table))
            continue;
        TableColumnsNotCarried t;
        t.table = table;
        QStringList counts;
        // Each source-only column starts at 0 and gets its count(...) at the same index, so field
        // i of the query below fills sourceOnly[i].
        for (const QString& c : from.value(table).columns)
            if (!containsName(to.value(table).columns, c)) {
                t.sourceOnly.append({c, 0});
                counts << QStringLiteral("count(%1)").arg(db::quotedIdentifier(c));
            }
        for (const QString& c : to.value(table).columns)
            if (!containsName(from.value(table).columns, c))
                t.targetOnly << c;
        // One query counts every source-only column of the table, and only when the counts passed
        // in do not cover them all. count(column) counts the rows that are not null there.
        if (!counts.isEmpty() && !takeCounted(counted, t)) {
            db::Query q(source, QStringLiteral("select %1 from %2%3")
                                    .arg(counts.join(QStringLiteral(", ")),
                                         db::quotedIdentifier(from.value(table).name),
                                         sourceFilter(*db::catalogueNames(source), table)));
            q.open();
            for (int i = 0; i < t.sourceOnly.size(); ++i)
                t.sourceOnly[i].second = q.field(i).asInt();
        }
        // A table with the same columns on both sides, ignoring case, is left out.
        if (!t.sourceOnly.isEmpty() || !t.targetOnly.isEmpty())
            out.append(t);
    }
    return out;
}

} // namespace migration
