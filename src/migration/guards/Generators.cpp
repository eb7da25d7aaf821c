// SPDX-License-Identifier: Apache-2.0

#include "migration/guards/Generators.h"

#include "db/Connection.h"
#include "db/catalogue/CatalogueNames.h"

namespace migration {

const std::array<GeneratorKind, generatorKindCount>& generatorKinds() {
    // Built once, on the first call. An entry's index is its kind number, so imageGeneratorKind 5
    // is the IMMAGINI entry. Each setSql ends in a space, ready for the key in decimal.
    static const std::array<GeneratorKind, generatorKindCount> kinds = {{
        {QStringLiteral("select max({ANAGRAFICA.CODICE_CLIENTE}) from {ANAGRAFICA}"),
         QStringLiteral("SET GENERATOR cod_an_gen TO "), QStringLiteral("cod_an_gen")},
        {QStringLiteral("select max({CLINICA.AUTOID}) from {CLINICA}"),
         QStringLiteral("SET GENERATOR cod_clin_gen TO "), QStringLiteral("cod_clin_gen")},
        {QStringLiteral("select max({SCLINICA.SIMB_ID}) from {SCLINICA}"),
         QStringLiteral("SET GENERATOR SIMB_ID_GEN TO "), QStringLiteral("SIMB_ID_GEN")},
        {QStringLiteral("select max({CONTAB.AUTOID}) from {CONTAB}"),
         QStringLiteral("SET GENERATOR cod_contab_gen TO "), QStringLiteral("cod_contab_gen")},
        {QStringLiteral("select max({NOTE.ID_NOTE}) from {NOTE}"),
         QStringLiteral("SET GENERATOR cod_id_note TO "), QStringLiteral("cod_id_note")},
        {QStringLiteral("select max({IMMAGINI.AUTOID}) from {IMMAGINI}"),
         QStringLiteral("SET GENERATOR img_id_gen TO "), QStringLiteral("img_id_gen")},
        {QStringLiteral("select max({DOCUMENTI.IDDOC}) from {DOCUMENTI}"),
         QStringLiteral("SET GENERATOR doc_id_gen TO "), QStringLiteral("doc_id_gen")},
    }};
    return kinds;
}

QStringList storedGenerators(db::Connection& target) {
    const QStringList stored = target.userGenerators();
    QStringList quoted;
    for (const GeneratorKind& g : generatorKinds()) {
        const QString upper = g.generator.toUpper();
        QString name = upper;
        // The exact upper-case spelling is preferred, since it is the one an unquoted name
        // reaches.
        if (!stored.contains(upper)) {
            for (const QString& s : stored) {
                // Otherwise the first stored name equal to it without regard to case is taken. If
                // none matches, the upper-case name stands.
                if (s.compare(upper, Qt::CaseInsensitive) == 0) {
                    name = s;
                    break;
                }
            }
        }
        // Quoted, so a mixed-case stored name is reached as spelled. There is one entry per kind,
        // in kind order.
        quoted << db::quotedIdentifier(name);
    }
    return quoted;
}

} // namespace migration
