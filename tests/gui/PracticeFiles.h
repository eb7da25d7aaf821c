#pragma once

#include "migration/MigrationTestSupport.h"

#include <QStringList>

namespace qvtest {

// A small source patient file: three patients and one with code 0, their
// charts, treatments, entries and images, and notes. Patient 4's surname is too
// long for the target, and patient 3 has notes but no chart.
inline void MakeSourcePatientFile(db::Connection& c) {
    run(c, {"create table anagrafica (codice_cliente integer not null primary key,"
            " cognome varchar(40), nome varchar(30))",
            "create table cartelle (numero_cartella integer not null primary key,"
            " codice_cliente integer, data_apertura date, mod_sconto varchar(2),"
            " note_cliniche varchar(200))",
            "create table clinica (autoid integer not null primary key, codice_cliente integer,"
            " numero_cartella integer, fatto varchar(1), prestazione varchar(40))",
            "create table contab (autoid integer not null primary key, codice_cliente integer,"
            " tipo integer, pagato varchar(1), importo numeric(18,4))",
            "create table immagini (autoid integer not null primary key,"
            " codice_cliente integer, numero_cartella integer, file varchar(40))",
            "create table note (id integer, codice_cliente integer, data timestamp,"
            " testo varchar(200))"});
    run(c, {"insert into anagrafica values (1, 'Rossi', 'Mario')",
            "insert into anagrafica values (2, 'Bianchi', 'Anna')",
            "insert into anagrafica values (3, 'Verdi', 'Luca')",
            "insert into anagrafica values (4, 'Cognomelunghissimooltreventi', 'Ugo')",
            "insert into anagrafica values (0, 'Zero', null)",
            "insert into cartelle values (10, 1, '2020-01-10', null, 'Vecchio diario')",
            "insert into cartelle values (11, 1, '2023-05-02', '5', 'Diario X')",
            "insert into cartelle values (20, 2, '2021-03-03', null, null)",
            "insert into clinica values (100, 1, 11, '2', 'Otturazione')",
            "insert into clinica values (101, 2, 20, '1', 'Ablazione')",
            "insert into contab values (200, 1, 1, '0', 50.25)",
            "insert into immagini values (300, 1, 99, 'a.jpg')",
            "insert into note values (1, 1, '2023-06-01 14:30:05', 'Prima nota')",
            "insert into note values (2, 3, '2023-07-15', 'Senza cartella')"});
}

// Source price lists: CODICI with two rows, CODICI2 with one, CODICI_ORTO empty;
// a column the target table lacks.
inline void MakeSourceConfig(db::Connection& c) {
    const QString columns = " (terapia varchar(10) not null, progressivo smallint not null,"
                            " id_cod integer not null, descrizione varchar(60),"
                            " prezzo numeric(18,4), prezzotot numeric(18,4),"
                            " convenzione char(1), solo_sorgente varchar(5),"
                            " primary key (terapia, progressivo, id_cod))";
    run(c, {"create table codici" + columns, "create table codici2" + columns,
            "create table codici_orto" + columns,
            "insert into codici values ('CONS', 0, 1, 'Visita', 40, 99, null, 'x')",
            "insert into codici values ('CONS', 1, 2, 'Igiene', 70.5, null, '1', 'y')",
            "insert into codici2 values ('ORT', 0, 3, 'Apparecchio', 1200, 0, '0', null)"});
}

// A target configuration with its domains and an old CODICI that is replaced.
inline void MakeTargetConfig(db::Connection& c) {
    run(c, {"create domain VALUTA as numeric(18,4)", "create domain TIPOSPEC as smallint",
            "create domain BOOL as char(1)",
            "create table codici (terapia varchar(10) not null, vecchia varchar(5))",
            "insert into codici values ('OLD', 'z')"});
}

} // namespace qvtest
