#pragma once

#include "db/Connection.h"
#include "db/Query.h"
#include "migration/guards/ShapeFact.h"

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

// An empty target patient file as the target product makes it.
inline QStringList TargetPatientFileStatements() {
    return {"create generator cod_an_gen",
            "create generator cod_clin_gen",
            "create generator SIMB_ID_GEN",
            "create generator cod_contab_gen",
            "create generator cod_id_note",
            "create generator img_id_gen",
            "create generator doc_id_gen",
            "create table anagrafica (codice_cliente integer not null primary key,"
            " cognome varchar(20) not null, nome varchar(30), email varchar(40))",
            "create table cartelle (numero_cartella integer not null primary key,"
            " codice_cliente integer, data_apertura date, mod_sconto varchar(2),"
            " note_cliniche blob sub_type 1)",
            "create table clinica (autoid integer not null primary key, codice_cliente integer,"
            " numero_cartella integer, fatto varchar(1), prestazione varchar(40))",
            "create table contab (autoid integer not null primary key, codice_cliente integer,"
            " tipo smallint, pagato varchar(1), importo numeric(18,4))",
            "create table immagini (autoid integer not null primary key,"
            " codice_cliente integer, numero_cartella integer, file varchar(40))",
            "create trigger immagini_bi for immagini before insert as begin"
            " if (new.autoid is null) then new.autoid = gen_id(img_id_gen, 1); end",
            "create table sclinica (simb_id integer)",
            "create table note (id_note integer)",
            "create table documenti (iddoc integer)",
            "insert into documenti values (7)"};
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
