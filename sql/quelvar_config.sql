-- Target configuration database, as the target product ships it. Created
-- with the default character set WIN1252. Its three price lists still have
-- an older layout; the price-list import drops and re-creates them on the
-- domains defined here.
--
-- Terminator: every statement ends with ";" unless a "SET TERM" line sets
-- another one, as isql reads it, so the file runs in isql as it is.

CREATE DOMAIN VALUTA AS NUMERIC(15,4) DEFAULT 0;
CREATE DOMAIN TIPOSPEC AS SMALLINT DEFAULT 0 CHECK (VALUE IS NULL OR VALUE BETWEEN 0 AND 9);
CREATE DOMAIN BOOL AS CHAR(1) DEFAULT '0' CHECK (VALUE IS NULL OR VALUE IN ('0', '1'));

CREATE TABLE CODICI (
    TERAPIA       VARCHAR(10) NOT NULL,
    ID_COD        INTEGER NOT NULL,
    DESCRIZIONE   VARCHAR(40),
    PREZZO        VALUTA,
    TIPO          TIPOSPEC,
    CONVENZIONE   BOOL,
    CONSTRAINT PK_CODICI PRIMARY KEY (TERAPIA, ID_COD)
);

CREATE TABLE CODICI2 (
    TERAPIA       VARCHAR(10) NOT NULL,
    ID_COD        INTEGER NOT NULL,
    DESCRIZIONE   VARCHAR(40),
    PREZZO        VALUTA,
    TIPO          TIPOSPEC,
    CONVENZIONE   BOOL,
    CONSTRAINT PK_CODICI2 PRIMARY KEY (TERAPIA, ID_COD)
);

CREATE TABLE CODICI_ORTO (
    TERAPIA       VARCHAR(10) NOT NULL,
    ID_COD        INTEGER NOT NULL,
    DESCRIZIONE   VARCHAR(40),
    PREZZO        VALUTA,
    TIPO          TIPOSPEC,
    CONVENZIONE   BOOL,
    CONSTRAINT PK_CODICI_ORTO PRIMARY KEY (TERAPIA, ID_COD)
);

CREATE TABLE DOTTORI (
    ID_DOTTORE    INTEGER NOT NULL,
    SIGLA         VARCHAR(2) NOT NULL,
    COGNOME       VARCHAR(40),
    NOME          VARCHAR(40),
    ATTIVO        BOOL DEFAULT '1',
    CONSTRAINT PK_DOTTORI PRIMARY KEY (ID_DOTTORE)
);
