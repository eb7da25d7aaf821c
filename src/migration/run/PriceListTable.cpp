// SPDX-License-Identifier: Apache-2.0

#include "migration/run/PriceListTable.h"

namespace migration {

// Built anew on each call; checkPriceListSource and checkPriceListColumns walk it to test each
// name against a catalogue.
QStringList priceListTables() {
    return {QStringLiteral("CODICI"), QStringLiteral("CODICI2"), QStringLiteral("CODICI_ORTO")};
}

// The name goes in unquoted, so it must already be a valid identifier. PREZZO, TIPO, CONVENZIONE
// and the other VALUTA columns rest on the domains VALUTA, TIPOSPEC and BOOL, so a target that
// lacks any of them refuses the statement. The primary key refuses a second row with the same
// TERAPIA, PROGRESSIVO and ID_COD.
QString priceListCreateStatement(const QString& name) {
    return QStringLiteral("CREATE TABLE ") + name +
           QStringLiteral(
               " (TERAPIA\tVARCHAR(10) NOT NULL, PROGRESSIVO\tSMALLINT DEFAULT 0 NOT NULL,") +
           QStringLiteral("ID_COD\tINTEGER NOT NULL, DESCRIZIONE\tVARCHAR(60), PREZZO\tVALUTA,") +
           QStringLiteral("TEMPO\tVARCHAR(3), TIPO\tTIPOSPEC, CONVENZIONE\tBOOL,") +
           QStringLiteral(
               "DOTTORE\tVARCHAR(2), PREZZOTOT\tVALUTA, ICONA SMALLINT, SCONV VARCHAR(6),") +
           QStringLiteral(
               "SIGLACONV\tVARCHAR(8),NOTE VARCHAR(30), COSTOLAB VALUTA,COSTOMAT VALUTA,") +
           QStringLiteral("TIPOPERCOP Char(1),PERCOP SMALLINT,TEMPOTOT SMALLINT, PREZZO1 "
                          "VALUTA,PREZZO2 VALUTA,") +
           QStringLiteral("ID_DOC1 INTEGER,ID_DOC2 INTEGER,ID_SIMB INTEGER,PREZZO_CONV "
                          "VALUTA,ID_DOC3 integer, FtIva CHAR(1),ID_DOC4 integer,PRIMARY KEY "
                          "(TERAPIA, PROGRESSIVO, ID_COD));");
}

// Drops one trailing semicolon only; text without one comes back unchanged.
QString priceListCreateSql(const QString& name) {
    QString sql = priceListCreateStatement(name);
    if (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

} // namespace migration
