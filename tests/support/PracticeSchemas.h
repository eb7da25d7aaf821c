// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <QStringList>

// The schemas of the test practices' databases, one builder each, so that
// every test meets the same two products. They differ as two products do:
// columns only one side has, lengths, NOT NULL rules. Rows are each test's
// own.
namespace qvtest {

// The source product's patient file, empty. noteDate: the type of the
// notes' date, a DATE as the product has it or a TIMESTAMP, whose time the
// diary then shows.
inline QStringList SourcePatientFileSchema(const QString& noteDate = QStringLiteral("date")) {
    return {"create table anagrafica (codice_cliente integer not null primary key,"
            " cognome varchar(30), nome varchar(30), telefono varchar(20))",
            "create table cartelle (numero_cartella integer not null primary key,"
            " codice_cliente integer, data_apertura date, mod_sconto varchar(2),"
            " note_cliniche varchar(200))",
            "create table clinica (autoid integer not null primary key, codice_cliente integer,"
            " numero_cartella integer, fatto varchar(1), prestazione varchar(40))",
            "create table contab (autoid integer not null primary key, codice_cliente integer,"
            " tipo integer, pagato varchar(1), importo numeric(18,4))",
            "create table immagini (autoid integer not null primary key,"
            " codice_cliente integer, numero_cartella integer, file varchar(40))",
            "create table note (id integer, codice_cliente integer, data " + noteDate +
                ", testo varchar(200))"};
}

// An empty target patient file as the target product makes it: its
// generators, the trigger that draws image keys from one, and the tables
// only it has.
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

// One price list of the source product's configuration, empty; it has a
// column the target's lacks (VECCHIA).
inline QString SourcePriceListSchema(const QString& table) {
    return QStringLiteral("create table %1 (TERAPIA varchar(10) not null, PROGRESSIVO smallint "
                          "not null, ID_COD integer not null, DESCRIZIONE varchar(80), PREZZO "
                          "numeric(18,4), PREZZOTOT numeric(18,4), CONVENZIONE char(1), VECCHIA "
                          "varchar(10), primary key (TERAPIA, PROGRESSIVO, ID_COD))")
        .arg(table);
}

// The source product's configuration: its three price lists, empty.
inline QStringList SourceConfigSchema() {
    return {SourcePriceListSchema("CODICI"), SourcePriceListSchema("CODICI2"),
            SourcePriceListSchema("CODICI_ORTO")};
}

// The target product's configuration: the domains its price lists are made
// on. Older price lists, if any, are each test's own.
inline QStringList TargetConfigSchema() {
    return {"create domain VALUTA as numeric(18,4)", "create domain TIPOSPEC as varchar(1)",
            "create domain BOOL as char(1) check (value in ('0', '1'))"};
}

} // namespace qvtest
