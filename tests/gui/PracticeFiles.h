// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/MigrationTestSupport.h"

#include <QStringList>

namespace qvtest {

// A small source patient file: three patients and one with code 0, their
// charts, treatments, entries and images, and notes. Patient 4's surname is too
// long for the target, and patient 3 has notes but no chart. A note has a
// time of day.
inline void MakeSourcePatientFile(db::Connection& c) {
    run(c, SourcePatientFileSchema(QStringLiteral("timestamp")));
    run(c, {"insert into anagrafica values (1, 'Rossi', 'Mario', null)",
            "insert into anagrafica values (2, 'Bianchi', 'Anna', null)",
            "insert into anagrafica values (3, 'Verdi', 'Luca', null)",
            "insert into anagrafica values (4, 'Cognomelunghissimooltreventi', 'Ugo', null)",
            "insert into anagrafica values (0, 'Zero', null, null)",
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
    run(c, SourceConfigSchema());
    run(c, {"insert into codici values ('CONS', 0, 1, 'Visita', 40, 99, null, 'x')",
            "insert into codici values ('CONS', 1, 2, 'Igiene', 70.5, null, '1', 'y')",
            "insert into codici2 values ('ORT', 0, 3, 'Apparecchio', 1200, 0, '0', null)"});
}

// A target configuration with its domains and an old CODICI that is replaced.
inline void MakeTargetConfig(db::Connection& c) {
    run(c, TargetConfigSchema());
    run(c, {"create table codici (terapia varchar(10) not null, vecchia varchar(5))",
            "insert into codici values ('OLD', 'z')"});
}

} // namespace qvtest
