// SPDX-License-Identifier: Apache-2.0

#include "sample/ConfigDataGenerator.h"

#include "common/Windows1252.h"
#include "sample/SampleRandom.h"
#include "sample/TreatmentCatalogue.h"

#include <map>
#include <span>

namespace sample {

namespace {

// Row positions (modulo Period) of the rows the target refuses.
constexpr int Period = 97;
// Each constant is a residue of the running row index k modulo Period. Its anomaly first appears
// at k equal to the constant, then again every 97 rows.
constexpr int RepeatedKey = 5;
constexpr int LongTerapia = 20;
constexpr int NoIdCod = 33;
constexpr int LetterConvention = 47;
constexpr int LongDescription = 61;
constexpr int LongNote = 75;

// The 18 source columns. sourceRows fills row[0]..row[17] in exactly this order. The quoted name
// keeps its mixed case as an SQL identifier.
const QStringList SourceColumns = {
    "ID_RIGA", "TERAPIA",   "PROGRESSIVO", "ID_COD",   "DESCRIZIONE", "CATEGORIA",
    "PREZZO",  "PREZZOTOT", "TEMPO",       "TIPO",     "CONVENZIONE", "DOTTORE",
    "ICONA",   "SIGLACONV", "NOTE",        "COSTOLAB", "\"FtIva\"",   "ATTIVO"};
// The six target columns, filled as row[0]..row[5] by oldTargetRows.
const QStringList TargetColumns = {"TERAPIA", "ID_COD", "DESCRIZIONE",
                                   "PREZZO",  "TIPO",   "CONVENZIONE"};

// Every sample text is stored as Windows-1252 bytes.
SampleValue text(const QString& s) {
    return Windows1252::Encode(s);
}
SampleValue text(const char* utf8) {
    return Windows1252::Encode(QString::fromUtf8(utf8));
}
// Takes cents and multiplies the raw count by 100, so 1250 cents becomes raw 125000.
SampleValue euro(std::int64_t cents) {
    return Currency::fromRaw(cents * 100);
}

// A code missing from the table gives a null QString.
QString branchName(const QString& terapia) {
    static const std::map<QString, QString> Names = {
        {"VIS", "Visite"},          {"RX", "Radiologia"},      {"IGIE", "Igiene"},
        {"PARO", "Parodontologia"}, {"CONS", "Conservativa"},  {"ENDO", "Endodonzia"},
        {"CHIR", "Chirurgia"},      {"IMPL", "Implantologia"}, {"PROT", "Protesi"},
        {"PEDO", "Pedodonzia"},     {"GNAT", "Gnatologia"},    {"ORTO", "Ortodonzia"}};
    auto it = Names.find(terapia);
    return it == Names.end() ? QString() : it->second;
}

// pricePercent turns a treatment's whole-euro price into cents. A 50-euro item at 100 is 5000
// cents (50.00); at 80 it is 4000 (40.00).
struct ListPlan {
    QString name;
    std::span<const Treatment> catalogue;
    QStringList variants; // one PROGRESSIVO each; the first is the plain treatment
    int pricePercent;
    bool agreement;
};

std::vector<SampleRow> sourceRows(const ListPlan& plan, SampleRandom& r) {
    static const char* const Agreements[] = {"CASSAMED", "FONDOSAN", "MUTUA3"};
    static const char* const Doctors[] = {"RS", "CL", "FB", "DL"};
    static const char* const Notes[] = {"Prezzo per elemento", "IVA esente", "Acconto min. € 200",
                                        "Materiali inclusi"};
    std::vector<SampleRow> rows;
    std::map<QString, int> idInBranch;
    std::vector<int> ids;
    // ID_COD is numbered within each TERAPIA in catalogue order: the first VIS gets 1, the second
    // VIS 2. Every variant reuses the same numbers.
    for (const Treatment& t : plan.catalogue)
        ids.push_back(++idInBranch[QString::fromLatin1(t.terapia)]);

    // k runs on across all variants, so the Period positions fall in different variants. k+1
    // becomes ID_RIGA.
    int k = 0;
    for (int v = 0; v < plan.variants.size(); ++v) {
        for (std::size_t c = 0; c < plan.catalogue.size(); ++c, ++k) {
            const Treatment& t = plan.catalogue[c];
            // Each variant adds 5.00. Example: variant 2 of a 50-euro item at 100 is 5000 + 1000 =
            // 6000 cents.
            const int cents = t.priceEuro * plan.pricePercent + v * 500;
            SampleRow row(SourceColumns.size());
            row[0] = std::int64_t{k + 1};
            QString terapia = QString::fromLatin1(t.terapia);
            // At LongTerapia the branch code gets a suffix appended.
            if (k % Period == LongTerapia)
                terapia += QStringLiteral("-ARCHIVIO");
            row[1] = text(terapia);
            row[2] = std::int64_t{v};
            // At NoIdCod, ID_COD is left unset.
            if (k % Period != NoIdCod)
                row[3] = std::int64_t{ids[c]};
            QString description = QString::fromUtf8(t.descrizione) + plan.variants[v];
            // At LongDescription a long fixed phrase replaces the variant's suffix.
            if (k % Period == LongDescription)
                description = QString::fromUtf8(t.descrizione) +
                              QStringLiteral(" – comprensivo di controlli e rifiniture");
            row[4] = text(description);
            row[5] = text(branchName(QString::fromLatin1(t.terapia)));
            // Separate from Period: every row with k % 53 == 7 leaves PREZZO unset.
            if (k % 53 != 7)
                row[6] = euro(cents);
            // A draw under 40 copies the price into PREZZOTOT, under 80 stores the price plus 22%,
            // and otherwise leaves it unset. Example: 5000 cents becomes 6100.
            const int total = r.below(100);
            if (total < 40)
                row[7] = euro(cents);
            else if (total < 80)
                row[7] = euro(cents * 122 / 100); // once kept with VAT
            row[8] = text(QString::number(t.minutes));
            row[9] = std::int64_t{r.between(0, 5)};
            // Drawn on every row, so the LetterConvention override does not shift later draws.
            const int convention = r.below(100);
            if (k % Period == LetterConvention)
                row[10] = text("S");
            else if (plan.agreement ? convention < 80 : convention < 15)
                row[10] = text("1");
            else if (convention < 85)
                row[10] = text("0");
            if (r.percent(40))
                row[11] = text(r.pick(std::span<const char* const>(Doctors)));
            row[12] = std::int64_t{r.between(0, 40)};
            if (plan.agreement)
                row[13] = text(r.pick(std::span<const char* const>(Agreements)));
            if (k % Period == LongNote)
                row[14] = text("Tariffa concordata con l'ordine dei medici, anno 2019");
            else if (r.percent(15))
                row[14] = text(r.pick(std::span<const char* const>(Notes)));
            // Only PROT and ORTO rows get a lab cost: the price times a draw between 15 and 35,
            // over 100.
            if (QByteArray(t.terapia) == "PROT" || QByteArray(t.terapia) == "ORTO")
                row[15] = euro(cents * r.between(15, 35) / 100);
            const int vat = r.below(100);
            // FtIva gets "N" below 70, "S" below 90, otherwise unset.
            row[16] = vat < 70 ? text("N") : vat < 90 ? text("S") : SampleValue();
            row[17] = text(r.percent(92) ? "S" : "N");
            rows.push_back(row);
            // The twin copies every column but ID_RIGA and DESCRIZIONE, so TERAPIA, PROGRESSIVO
            // and ID_COD repeat. Its ID_RIGA, 100000+k, stays apart from the k+1 values.
            if (k % Period == RepeatedKey) {
                // Typed in twice under the same code, told apart only by the
                // source's own row number.
                SampleRow twin = row;
                twin[0] = std::int64_t{100000 + k};
                twin[4] = text(description + QStringLiteral(" (duplicato)"));
                rows.push_back(twin);
            }
        }
    }
    return rows;
}

// Cycles through the catalogue when count exceeds its size, at 90% of the whole-euro price, with
// descriptions cut to 40 characters.
std::vector<SampleRow> oldTargetRows(std::span<const Treatment> catalogue, int count,
                                     SampleRandom& r) {
    std::vector<SampleRow> rows;
    std::map<QString, int> idInBranch;
    for (int k = 0; k < count; ++k) {
        const Treatment& t = catalogue[static_cast<std::size_t>(k) % catalogue.size()];
        const QString terapia = QString::fromLatin1(t.terapia);
        SampleRow row(TargetColumns.size());
        row[0] = text(terapia);
        // Per-branch numbering carries on across the wrap, so a branch's second pass continues
        // after its first.
        row[1] = std::int64_t{++idInBranch[terapia]};
        row[2] = text(QString::fromUtf8(t.descrizione).left(40));
        row[3] = euro(t.priceEuro * 90);
        row[4] = std::int64_t{r.between(0, 5)};
        row[5] = text(r.percent(20) ? "1" : "0");
        rows.push_back(row);
    }
    return rows;
}

SampleRow doctor(int id, const char* sigla, const char* surname, const char* name) {
    return {std::int64_t{id}, text(sigla), text(surname), text(name)};
}

} // namespace

std::vector<FilledTable> ConfigDataGenerator::sourceTables(std::uint64_t seed) {
    // XOR with a fixed constant makes the source stream differ from the target's for the same
    // seed.
    SampleRandom r(seed ^ 0x636F6E666967ULL);
    const QStringList general = {"",
                                 " – seconda seduta",
                                 " – elemento aggiuntivo",
                                 " (tariffa ridotta)",
                                 " – specialista",
                                 " – urgenza festiva",
                                 " – bambini",
                                 " – over 65"};
    const QStringList agreement = {"",
                                   " – convenzione",
                                   " – convenzione famiglia",
                                   " – convenzione aziendale",
                                   " – convenzione senior",
                                   " – convenzione studenti"};
    QStringList orto;
    // Twelve variants: year 1 is the plain treatment, then " – rata 2" to " – rata 12".
    for (int year = 1; year <= 12; ++year)
        orto << (year == 1 ? QString() : QStringLiteral(" – rata %1").arg(year));

    std::vector<FilledTable> tables;
    // The three lists draw from one stream r in this order. Reordering them, or resizing one,
    // changes every row of the lists after it.
    for (const ListPlan& plan : {ListPlan{"CODICI", treatmentCatalogue(), general, 100, false},
                                 ListPlan{"CODICI2", treatmentCatalogue(), agreement, 80, true},
                                 ListPlan{"CODICI_ORTO", orthodonticCatalogue(), orto, 100, false}})
        tables.push_back({{plan.name, SourceColumns}, sourceRows(plan, r)});
    // Four fixed doctors whose sigle are the ones sourceRows draws for DOTTORE.
    tables.push_back(
        {{"DOTTORI", {"ID_DOTTORE", "SIGLA", "COGNOME", "NOME"}},
         {doctor(1, "RS", "Rossi", "Marco"), doctor(2, "CL", "Colò", "Anna"),
          doctor(3, "FB", "Fabbri", "Niccolò"), doctor(4, "DL", "De Luca", "Raffaella")}});
    return tables;
}

std::vector<FilledTable> ConfigDataGenerator::targetTables(std::uint64_t seed) {
    // A different fixed constant from the source side.
    SampleRandom r(seed ^ 0x7175656C766172ULL);
    std::vector<FilledTable> tables;
    // 60, 30 and 9 rows, each cycling through its catalogue.
    tables.push_back({{"CODICI", TargetColumns}, oldTargetRows(treatmentCatalogue(), 60, r)});
    tables.push_back({{"CODICI2", TargetColumns}, oldTargetRows(treatmentCatalogue(), 30, r)});
    tables.push_back({{"CODICI_ORTO", TargetColumns}, oldTargetRows(orthodonticCatalogue(), 9, r)});
    // The target's DOTTORI reuses ids 1 and 2 under other doctors, and appends an ATTIVO value
    // that the source table does not have.
    SampleRow first = doctor(1, "GB", "Bianchi", "Giovanni");
    SampleRow second = doctor(2, "MF", "Ferrari", "Maria Grazia");
    first.push_back(Windows1252::Encode("1"));
    second.push_back(Windows1252::Encode("0"));
    tables.push_back(
        {{"DOTTORI", {"ID_DOTTORE", "SIGLA", "COGNOME", "NOME", "ATTIVO"}}, {first, second}});
    return tables;
}

} // namespace sample
