// SPDX-License-Identifier: Apache-2.0

#include "migration/guards/SourceShape.h"

#include "db/Connection.h"
#include "db/catalogue/CatalogueNames.h"
#include "migration/guards/Generators.h"
#include "migration/guards/TargetShape.h"

namespace migration {

namespace {

// The tables the copy reads whole, the columns its filters, the charts'
// lookup and the notes' walk name.
QList<NamedTable> readColumns(bool notes) {
    const QString patient = QStringLiteral("CODICE_CLIENTE");
    QList<NamedTable> read = {
        {"ANAGRAFICA", {patient}}, {"CARTELLE", {patient, QStringLiteral("NUMERO_CARTELLA")}},
        {"CLINICA", {}},           {"CONTAB", {}},
        {"IMMAGINI", {patient}},
    };
    if (notes)
        read.append({"NOTE", {patient, QStringLiteral("DATA"), QStringLiteral("TESTO")}});
    return read;
}

} // namespace

ShapeFacts missingFromPatientSource(db::Connection& source, bool notes) {
    return missingTables(*db::catalogueNames(source), readColumns(notes));
}

ShapeFacts targetProductMarks(db::Connection& file) {
    const std::shared_ptr<const db::CatalogueNames> names = db::catalogueNames(file);
    ShapeFacts marks;
    // The target's tables that the source product has no counterpart of.
    for (const char* table : {"SCLINICA", "DOCUMENTI"})
        if (names->hasTable(QLatin1String(table)))
            marks.append({ShapeFact::Kind::TargetTable, QLatin1String(table), {}});
    const QSet<QString> generators = upperGenerators(file);
    for (const GeneratorKind& g : generatorKinds())
        if (generators.contains(g.generator.toUpper()))
            marks.append({ShapeFact::Kind::TargetGenerator, g.generator.toUpper(), {}});
    return marks;
}

} // namespace migration
