// SPDX-License-Identifier: Apache-2.0

#include "EngineCopy.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "migration/guards/Generators.h"
#include "sample/SchemaScripts.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <chrono>
#include <sys/resource.h>

// User plus system time of the whole process, all its threads included, in seconds.
double processCpuSeconds() {
    struct rusage u = {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec +
           u.ru_stime.tv_usec / 1e6;
}

// Parameter lines for db::Connection, separated by CR LF: the FB driver, the database path and the
// SYSDBA user.
QString engineParams(const QString& path) {
    return QStringLiteral("DriverID=FB\r\nDatabase=%1\r\nuser_name=SYSDBA").arg(path);
}

namespace {

// The target schema with its tables, constraints, indexes and triggers
// renamed so that they sit beside the source's own.
QStringList targetSchemaRenamed() {
    // Each statement of the patient-schema script is rewritten. A listed table name after TABLE,
    // FOR or ON gets Q_ ("ON CLINICA" becomes "ON Q_CLINICA"), PK_, CK_ and IDX_ names become
    // PK_Q_ and so on, and every trigger name gets Q_.
    QStringList statements = sample::loadSchemaScript(sample::findSchemaFolder(),
                                                      QStringLiteral("quelvar_pazienti.sql"));
    const QRegularExpression table(
        QStringLiteral("\\b(TABLE|FOR|ON)\\s+(ANAGRAFICA|CARTELLE|CLINICA|CONTAB|IMMAGINI|"
                       "SCLINICA|NOTE|DOCUMENTI)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression named(QStringLiteral("\\b(PK|CK|IDX)_"));
    const QRegularExpression trigger(QStringLiteral("\\bTRIGGER\\s+(\\w+)"),
                                     QRegularExpression::CaseInsensitiveOption);
    for (QString& s : statements) {
        s.replace(table, QStringLiteral("\\1 Q_\\2"));
        s.replace(named, QStringLiteral("\\1_Q_"));
        s.replace(trigger, QStringLiteral("TRIGGER Q_\\1"));
    }
    return statements;
}

} // namespace

// Maps each upper-cased, trimmed column name to the name as stored. QMap sorts by key, so callers
// see the columns alphabetically, not by field position.
QMap<QString, QString> columnsOf(db::Connection& c, const QString& table) {
    db::Query q(c, QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields "
                                  "where rdb$relation_name = :t order by rdb$field_position"));
    q.setParam(QStringLiteral("t"), db::Value::fromText(table));
    QMap<QString, QString> out;
    for (q.open(); !q.eof(); q.next())
        out.insert(q.field(0).asText().toUpper(), q.field(0).asText());
    return out;
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Gives the select expression for target column upper, or empty to leave the column out.
// IMMAGINI.AUTOID is always left out. IMMAGINI.NUMERO_CARTELLA is tested before the source check,
// so it is filled even if the source lacks it. Any other column missing from the source is left
// out; the rest are corrected or copied as s."<source name>".
QString copiedExpression(const QString& table, const QString& upper,
                         const QMap<QString, QString>& source) {
    if (table == QLatin1String("IMMAGINI") && upper == QLatin1String("AUTOID"))
        return {}; // the trigger draws it, as after the import's correction
    if (table == QLatin1String("IMMAGINI") && upper == QLatin1String("NUMERO_CARTELLA"))
        return QStringLiteral("coalesce((select first 1 c.NUMERO_CARTELLA from CARTELLE c "
                              "where c.CODICE_CLIENTE = s.CODICE_CLIENTE), 0)");
    if (!source.contains(upper))
        return {};
    if (table == QLatin1String("CARTELLE") && upper == QLatin1String("MOD_SCONTO"))
        return QStringLiteral("coalesce(s.MOD_SCONTO, '0')");
    if (table == QLatin1String("CLINICA") && upper == QLatin1String("FATTO"))
        return QStringLiteral("case when s.FATTO = '2' then '0' else s.FATTO end");
    if (table == QLatin1String("CONTAB") && upper == QLatin1String("PAGATO"))
        return QStringLiteral("case when s.TIPO = 1 then '1' else s.PAGATO end");
    return QStringLiteral("s.") + quoted(source.value(upper));
}

// For these two tables, rows whose CODICE_CLIENTE is not above 0 are not copied.
QString copiedRowsCondition(const QString& table) {
    if (table == QLatin1String("ANAGRAFICA") || table == QLatin1String("CARTELLE"))
        return QStringLiteral("s.CODICE_CLIENTE > 0");
    return {};
}

namespace {

// Quotes text as an SQL literal, doubling each quote: O'Neil becomes 'O''Neil'.
QString literal(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// The refused rows of a table go into a keyed table R_<table> (not timed),
// so that leaving them out costs one index lookup per row. Returns the
// condition that leaves them out, or an empty text when there are none.
QString withoutRefused(db::Connection& c, const QJsonArray& refused, const QString& table) {
    // Keeps the entries of refused whose table matches. The key column list comes from the last
    // match, and each value becomes a quoted literal. The key columns are created as bigint, so
    // the engine converts the literals on insert.
    QStringList columns;
    QList<QStringList> rows;
    for (const QJsonValue& v : refused) {
        const QJsonObject row = v.toObject();
        if (row[QStringLiteral("table")].toString() != table)
            continue;
        QStringList names, values;
        for (const QJsonValue& k : row[QStringLiteral("key")].toArray()) {
            names << quoted(k.toObject()[QStringLiteral("column")].toString());
            values << literal(k.toObject()[QStringLiteral("value")].toString());
        }
        columns = names;
        rows << values;
    }
    if (rows.isEmpty())
        return {};
    QStringList definitions, match;
    for (const QString& column : columns) {
        definitions << column + QStringLiteral(" bigint");
        match << QStringLiteral("r.%1 = s.%1").arg(column);
    }
    const QString keys = QStringLiteral("R_") + table;
    c.execute(
        QStringLiteral("create table %1 (%2)").arg(keys, definitions.join(QStringLiteral(", "))));
    c.execute(QStringLiteral("create index %1_K on %1 (%2)")
                  .arg(keys, columns.join(QStringLiteral(", "))));
    for (const QStringList& values : rows)
        c.execute(
            QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(keys, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    // For a key column ID this yields: not exists (select 1 from R_<table> r where r."ID" =
    // s."ID").
    return QStringLiteral("not exists (select 1 from %1 r where %2)")
        .arg(keys, match.join(QStringLiteral(" and ")));
}

// The statement that copies one table with the import's corrections.
QString copyStatement(db::Connection& c, const QString& table, const QJsonArray& refused) {
    // Source and Q_ target live in the same database. The where clause joins the copied-rows
    // condition and the refused-row exclusion with and. Building the statement creates any R_
    // table, before runEngineCopy starts its clock.
    const QMap<QString, QString> source = columnsOf(c, table);
    const QMap<QString, QString> target = columnsOf(c, QStringLiteral("Q_") + table);
    QStringList into, select;
    for (auto it = target.begin(); it != target.end(); ++it) {
        const QString expr = copiedExpression(table, it.key(), source);
        if (expr.isEmpty())
            continue;
        into << quoted(it.value());
        select << expr;
    }
    QStringList where;
    if (const QString read = copiedRowsCondition(table); !read.isEmpty())
        where << read;
    const QString refusedOut = withoutRefused(c, refused, table);
    if (!refusedOut.isEmpty())
        where << refusedOut;
    return QStringLiteral("insert into Q_%1 (%2) select %3 from %1 s%4")
        .arg(table, into.join(QStringLiteral(", ")), select.join(QStringLiteral(", ")),
             where.isEmpty() ? QString()
                             : QStringLiteral(" where ") + where.join(QStringLiteral(" and ")));
}

// Touches only the Q_CARTELLE row with the latest DATA_APERTURA for each client that is in
// Q_ANAGRAFICA and has NOTE rows. It appends each note as date, space, text and CR LF to
// NOTE_CLINICHE.
const char* const NotesStatement =
    "update Q_CARTELLE c set c.NOTE_CLINICHE = coalesce(c.NOTE_CLINICHE, '') || "
    "(select list(coalesce(cast(n.DATA as varchar(24)), '') || ' ' || coalesce(n.TESTO, '') || "
    "ascii_char(13) || ascii_char(10), '') from NOTE n where n.CODICE_CLIENTE = c.CODICE_CLIENTE) "
    "where exists (select 1 from NOTE n where n.CODICE_CLIENTE = c.CODICE_CLIENTE) "
    "and exists (select 1 from Q_ANAGRAFICA a where a.CODICE_CLIENTE = c.CODICE_CLIENTE) "
    "and c.NUMERO_CARTELLA = (select first 1 l.NUMERO_CARTELLA from Q_CARTELLE l "
    "where l.CODICE_CLIENTE = c.CODICE_CLIENTE order by l.DATA_APERTURA desc)";

} // namespace

// Both copies use this order. NotesStatement reads the Q_ tables, so it is queued after every
// copy.
const QStringList CopiedTables = {"ANAGRAFICA", "CARTELLE", "CLINICA", "CONTAB", "IMMAGINI"};

// Creates the renamed target schema beside the source in the same database, ahead of
// runEngineCopy.
void prepareEngineCopy(const QString& path) {
    db::Connection c(engineParams(path));
    c.connect();
    for (const QString& s : targetSchemaRenamed())
        c.execute(s);
}

// All statements are built before the clock starts. The copy times are updated after each insert,
// so they end with the last table's copy and leave out the notes update. The totals also cover the
// generator settings. The row counts at the end are not timed.
EngineCopyResult runEngineCopy(const QString& path, const QJsonArray& refused) {
    db::Connection c(engineParams(path));
    c.connect();
    QStringList statements;
    for (const QString& table : CopiedTables)
        statements << copyStatement(c, table, refused);
    statements << QLatin1String(NotesStatement);

    EngineCopyResult result;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    for (const QString& s : statements) {
        c.execute(s);
        if (s.startsWith(QLatin1String("insert"))) {
            result.copyCpuSeconds = processCpuSeconds() - cpuStart;
            result.copySeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    // The generators' statements name {TABLE.COLUMN} and {TABLE}: here the
    // copied tables' columns, and the tables under their Q_ names.
    const QRegularExpression column(QStringLiteral("\\{\\w+\\.(\\w+)\\}"));
    // The column pattern runs first. "{IMMAGINI.AUTOID}" becomes "AUTOID" before the table pattern
    // can match, and then "{IMMAGINI}" becomes "Q_IMMAGINI".
    const QRegularExpression table(QStringLiteral("\\{(\\w+)\\}"));
    for (const migration::GeneratorKind& g : migration::generatorKinds()) {
        QString highest = g.highestKeySql;
        highest.replace(column, QStringLiteral("\\1"));
        highest.replace(table, QStringLiteral("Q_\\1"));
        db::Query q(c, highest);
        const std::int64_t key = q.firstInt();
        q.close();
        // Each generator is set by appending the highest key found to its setSql text.
        c.execute(g.setSql + QString::number(key));
    }
    result.cpuSeconds = processCpuSeconds() - cpuStart;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const QString& table : CopiedTables) {
        // Counts every row in each Q_ table after the copy.
        db::Query q(c, QStringLiteral("select count(*) from Q_") + table);
        result.stored.insert(table, q.firstInt());
    }
    return result;
}
