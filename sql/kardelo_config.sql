-- Source configuration database: price lists as the source product keeps
-- them. Created with the default character set NONE (Windows-1252 bytes).
-- The three price lists share one layout; ID_RIGA is the source's own key,
-- so a (TERAPIA, PROGRESSIVO, ID_COD) triple may repeat here.
--
-- Terminator: every statement ends with ";" unless a "SET TERM" line sets
-- another one, as isql reads it, so the file runs in isql as it is.

CREATE TABLE CODICI (
    ID_RIGA       INTEGER NOT NULL,
    TERAPIA       VARCHAR(15),
    PROGRESSIVO   SMALLINT,
    ID_COD        INTEGER,
    DESCRIZIONE   VARCHAR(100),
    CATEGORIA     VARCHAR(30),
    PREZZO        NUMERIC(15,2),
    PREZZOTOT     NUMERIC(15,2),
    TEMPO         VARCHAR(3),
    TIPO          SMALLINT,
    CONVENZIONE   CHAR(1),
    DOTTORE       VARCHAR(2),
    ICONA         SMALLINT,
    SIGLACONV     VARCHAR(8),
    NOTE          VARCHAR(80),
    COSTOLAB      NUMERIC(15,2),
    "FtIva"       CHAR(1),
    ATTIVO        CHAR(1) DEFAULT 'S',
    CONSTRAINT PK_CODICI PRIMARY KEY (ID_RIGA)
);

CREATE TABLE CODICI2 (
    ID_RIGA       INTEGER NOT NULL,
    TERAPIA       VARCHAR(15),
    PROGRESSIVO   SMALLINT,
    ID_COD        INTEGER,
    DESCRIZIONE   VARCHAR(100),
    CATEGORIA     VARCHAR(30),
    PREZZO        NUMERIC(15,2),
    PREZZOTOT     NUMERIC(15,2),
    TEMPO         VARCHAR(3),
    TIPO          SMALLINT,
    CONVENZIONE   CHAR(1),
    DOTTORE       VARCHAR(2),
    ICONA         SMALLINT,
    SIGLACONV     VARCHAR(8),
    NOTE          VARCHAR(80),
    COSTOLAB      NUMERIC(15,2),
    "FtIva"       CHAR(1),
    ATTIVO        CHAR(1) DEFAULT 'S',
    CONSTRAINT PK_CODICI2 PRIMARY KEY (ID_RIGA)
);

CREATE TABLE CODICI_ORTO (
    ID_RIGA       INTEGER NOT NULL,
    TERAPIA       VARCHAR(15),
    PROGRESSIVO   SMALLINT,
    ID_COD        INTEGER,
    DESCRIZIONE   VARCHAR(100),
    CATEGORIA     VARCHAR(30),
    PREZZO        NUMERIC(15,2),
    PREZZOTOT     NUMERIC(15,2),
    TEMPO         VARCHAR(3),
    TIPO          SMALLINT,
    CONVENZIONE   CHAR(1),
    DOTTORE       VARCHAR(2),
    ICONA         SMALLINT,
    SIGLACONV     VARCHAR(8),
    NOTE          VARCHAR(80),
    COSTOLAB      NUMERIC(15,2),
    "FtIva"       CHAR(1),
    ATTIVO        CHAR(1) DEFAULT 'S',
    CONSTRAINT PK_CODICI_ORTO PRIMARY KEY (ID_RIGA)
);

CREATE TABLE DOTTORI (
    ID_DOTTORE    INTEGER NOT NULL,
    SIGLA         VARCHAR(2),
    COGNOME       VARCHAR(60),
    NOME          VARCHAR(60),
    CONSTRAINT PK_DOTTORI PRIMARY KEY (ID_DOTTORE)
);
