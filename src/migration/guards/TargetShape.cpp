// SPDX-License-Identifier: Apache-2.0

#include "migration/guards/TargetShape.h"

#include "db/Connection.h"
#include "db/catalogue/CatalogueNames.h"
#include "migration/guards/Generators.h"

#include <QSet>

namespace migration {

namespace {

// The copier's corrections, the notes' walk and the generators' highest keys.
QList<NamedTable> neededColumns(bool notes) {
    // The chart columns the copier corrects. NOTE_CLINICHE is required only with notes, since only
    // then are the diaries written.
    QStringList charts = {QStringLiteral("CODICE_CLIENTE"), QStringLiteral("NUMERO_CARTELLA"),
                          QStringLiteral("DATA_APERTURA"), QStringLiteral("MOD_SCONTO")};
    if (notes)
        charts << QStringLiteral("NOTE_CLINICHE");
    // Every table here is required whether or not notes is set; only the diary column depends on
    // it. SCLINICA, NOTE and DOCUMENTI are checked just for their key column.
    return {
        {"ANAGRAFICA", {QStringLiteral("CODICE_CLIENTE")}},
        {"CARTELLE", charts},
        {"CLINICA", {QStringLiteral("AUTOID"), QStringLiteral("FATTO")}},
        {"CONTAB", {QStringLiteral("AUTOID"), QStringLiteral("TIPO"), QStringLiteral("PAGATO")}},
        {"IMMAGINI", {QStringLiteral("AUTOID"), QStringLiteral("NUMERO_CARTELLA")}},
        {"SCLINICA", {QStringLiteral("SIMB_ID")}},
        {"NOTE", {QStringLiteral("ID_NOTE")}},
        {"DOCUMENTI", {QStringLiteral("IDDOC")}},
    };
}

} // namespace

// A table the catalogue lacks gives one MissingTable fact, and its columns are then skipped rather
// than each reported. For a table that is there, each absent named column gives a MissingColumn
// fact, in the order the columns are listed.
ShapeFacts missingTables(const db::CatalogueNames& names, const QList<NamedTable>& tables) {
    ShapeFacts missing;
    for (const NamedTable& n : tables) {
        const QString table = QLatin1String(n.table);
        if (!names.hasTable(table)) {
            missing.append({ShapeFact::Kind::MissingTable, table, {}});
            continue;
        }
        for (const QString& c : n.columns)
            if (!names.hasColumn(table, c))
                missing.append({ShapeFact::Kind::MissingColumn, table, c});
    }
    return missing;
}

// Upper-casing lets callers match generator names whatever case the file stores them in, by
// upper-casing their own names too.
QSet<QString> upperGenerators(db::Connection& file) {
    QSet<QString> generators;
    for (const QString& name : file.userGenerators())
        generators.insert(name.toUpper());
    return generators;
}

// Table and column facts come first. Then comes one MissingGenerator fact, named in upper case,
// for each generator kind the target does not have.
ShapeFacts missingFromPatientTarget(db::Connection& target, bool notes) {
    ShapeFacts missing = missingTables(*db::catalogueNames(target), neededColumns(notes));
    const QSet<QString> generators = upperGenerators(target);
    for (const GeneratorKind& g : generatorKinds())
        if (!generators.contains(g.generator.toUpper()))
            missing.append({ShapeFact::Kind::MissingGenerator, g.generator.toUpper(), {}});
    return missing;
}

} // namespace migration
