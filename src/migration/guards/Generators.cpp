#include "migration/guards/Generators.h"

namespace migration {

const std::array<GeneratorKind, generatorKindCount>& generatorKinds() {
    static const std::array<GeneratorKind, generatorKindCount> kinds = {{
        {QStringLiteral("select max(CODICE_CLIENTE) from ANAGRAFICA"),
         QStringLiteral("SET GENERATOR cod_an_gen TO "), QStringLiteral("cod_an_gen")},
        {QStringLiteral("select max(autoid) from clinica"),
         QStringLiteral("SET GENERATOR cod_clin_gen TO "), QStringLiteral("cod_clin_gen")},
        {QStringLiteral("select max(simb_id) from sclinica"),
         QStringLiteral("SET GENERATOR SIMB_ID_GEN TO "), QStringLiteral("SIMB_ID_GEN")},
        {QStringLiteral("select max(autoid) from contab"),
         QStringLiteral("SET GENERATOR cod_contab_gen TO "), QStringLiteral("cod_contab_gen")},
        {QStringLiteral("select max(id_note) from note"),
         QStringLiteral("SET GENERATOR cod_id_note TO "), QStringLiteral("cod_id_note")},
        {QStringLiteral("select max(autoid) from immagini"),
         QStringLiteral("SET GENERATOR img_id_gen TO "), QStringLiteral("img_id_gen")},
        {QStringLiteral("select max(iddoc) from documenti"),
         QStringLiteral("SET GENERATOR doc_id_gen TO "), QStringLiteral("doc_id_gen")},
    }};
    return kinds;
}

} // namespace migration
