#include "migration/guards/SourceShape.h"

#include "db/CatalogueNames.h"
#include "db/Connection.h"
#include "migration/guards/Generators.h"

#include <QCoreApplication>
#include <QSet>

namespace migration {

namespace {

struct Read {
    const char* table;
    QStringList columns;
};

// The tables the copy reads whole, the columns its filters, the charts'
// lookup and the notes' walk name.
QList<Read> readColumns(bool notes) {
    const QString patient = QStringLiteral("CODICE_CLIENTE");
    QList<Read> read = {
        {"ANAGRAFICA", {patient}}, {"CARTELLE", {patient, QStringLiteral("NUMERO_CARTELLA")}},
        {"CLINICA", {}},           {"CONTAB", {}},
        {"IMMAGINI", {patient}},
    };
    if (notes)
        read.append({"NOTE", {patient, QStringLiteral("DATA"), QStringLiteral("TESTO")}});
    return read;
}

} // namespace

QStringList missingFromPatientSource(db::Connection& source, bool notes) {
    const std::shared_ptr<const db::CatalogueNames> names = db::catalogueNames(source);
    QStringList missing;
    for (const Read& r : readColumns(notes)) {
        const QString table = QLatin1String(r.table);
        if (!names->hasTable(table)) {
            missing << QCoreApplication::translate("TargetShape", "table %1").arg(table);
            continue;
        }
        for (const QString& c : r.columns)
            if (!names->hasColumn(table, c))
                missing << QCoreApplication::translate("TargetShape", "column %1.%2").arg(table, c);
    }
    return missing;
}

QStringList targetProductMarks(db::Connection& file) {
    const std::shared_ptr<const db::CatalogueNames> names = db::catalogueNames(file);
    QStringList marks;
    // The target's tables that the source product has no counterpart of.
    for (const char* table : {"SCLINICA", "DOCUMENTI"})
        if (names->hasTable(QLatin1String(table)))
            marks
                << QCoreApplication::translate("TargetShape", "table %1").arg(QLatin1String(table));
    QSet<QString> generators;
    for (const QString& name : file.userGenerators())
        generators.insert(name.toUpper());
    for (const GeneratorKind& g : generatorKinds())
        if (generators.contains(g.generator.toUpper()))
            marks << QCoreApplication::translate("TargetShape", "generator %1")
                         .arg(g.generator.toUpper());
    return marks;
}

} // namespace migration
