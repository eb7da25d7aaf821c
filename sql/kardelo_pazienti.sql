-- Source patient file, as the source product keeps it. Created with the
-- default character set NONE: texts hold Windows-1252 bytes untranslated.
--
-- Terminator: every statement ends with ";" unless a "SET TERM" line sets
-- another one, as isql reads it, so the file runs in isql as it is.

CREATE TABLE ANAGRAFICA (
    CODICE_CLIENTE    INTEGER NOT NULL,
    COGNOME           VARCHAR(60),
    NOME              VARCHAR(60),
    SESSO             CHAR(1),
    DATA_NASCITA      DATE,
    LUOGO_NASCITA     VARCHAR(60),
    CODICE_FISCALE    VARCHAR(16),
    INDIRIZZO         VARCHAR(100),
    CAP               VARCHAR(5),
    CITTA             VARCHAR(60),
    PROVINCIA         VARCHAR(2),
    TELEFONO          VARCHAR(20),
    CELLULARE         VARCHAR(20),
    EMAIL             VARCHAR(100),
    PROFESSIONE       VARCHAR(40),
    MEDICO_CURANTE    VARCHAR(60),
    NOTE              VARCHAR(500),
    DATA_INSERIMENTO  TIMESTAMP,
    CONSTRAINT PK_ANAGRAFICA PRIMARY KEY (CODICE_CLIENTE)
);

CREATE TABLE CARTELLE (
    CODICE_CLIENTE    INTEGER NOT NULL,
    NUMERO_CARTELLA   INTEGER NOT NULL,
    DATA_APERTURA     DATE,
    DATA_CHIUSURA     DATE,
    DESCRIZIONE       VARCHAR(100),
    NOTE_CLINICHE     BLOB SUB_TYPE TEXT SEGMENT SIZE 80,
    MOD_SCONTO        CHAR(1),
    SCONTO            NUMERIC(5,2),
    PREVENTIVO        NUMERIC(15,2),
    ID_DOTTORE        INTEGER,
    CONSTRAINT PK_CARTELLE PRIMARY KEY (CODICE_CLIENTE, NUMERO_CARTELLA)
);

CREATE TABLE CLINICA (
    AUTOID            INTEGER NOT NULL,
    CODICE_CLIENTE    INTEGER,
    NUMERO_CARTELLA   INTEGER,
    DATA              DATE,
    DENTE             SMALLINT,
    FACCE             VARCHAR(5),
    TERAPIA           VARCHAR(10),
    ID_COD            INTEGER,
    DESCRIZIONE       VARCHAR(100),
    PREZZO            NUMERIC(15,2),
    FATTO             CHAR(1),
    ID_DOTTORE        INTEGER,
    NOTE              VARCHAR(200),
    CONSTRAINT PK_CLINICA PRIMARY KEY (AUTOID)
);

CREATE TABLE CONTAB (
    AUTOID            INTEGER NOT NULL,
    CODICE_CLIENTE    INTEGER,
    NUMERO_CARTELLA   INTEGER,
    DATA              DATE,
    TIPO              SMALLINT,
    DESCRIZIONE       VARCHAR(100),
    IMPORTO           NUMERIC(15,2),
    PAGATO            CHAR(1),
    MODALITA          VARCHAR(30),
    NUMERO_FATTURA    VARCHAR(15),
    CONSTRAINT PK_CONTAB PRIMARY KEY (AUTOID)
);

-- "Descrizione" is spelled in mixed case on purpose: the target spells it
-- in capitals and columns must still pair.
CREATE TABLE IMMAGINI (
    AUTOID            INTEGER NOT NULL,
    CODICE_CLIENTE    INTEGER,
    NUMERO_CARTELLA   INTEGER,
    DATA              DATE,
    "Descrizione"     VARCHAR(100),
    FILE_NAME         VARCHAR(255),
    TIPO              VARCHAR(20),
    DENTE             SMALLINT,
    MINIATURA         BLOB SUB_TYPE 0 SEGMENT SIZE 4096,
    CONSTRAINT PK_IMMAGINI PRIMARY KEY (AUTOID)
);

CREATE TABLE NOTE (
    ID_NOTE           INTEGER NOT NULL,
    CODICE_CLIENTE    INTEGER,
    DATA              TIMESTAMP,
    TESTO             VARCHAR(1000),
    UTENTE            VARCHAR(20),
    CONSTRAINT PK_NOTE PRIMARY KEY (ID_NOTE)
);

CREATE INDEX IDX_NOTE_CLIENTE ON NOTE (CODICE_CLIENTE);
