// SPDX-License-Identifier: Apache-2.0

#include "sample/TreatmentCatalogue.h"

namespace sample {

namespace {

// 36 general treatments in branch order. A branch code repeats across entries (VIS three times),
// so terapia alone does not identify a treatment. Some descriptions hold non-ASCII characters,
// such as the dash in the TAC entry and the accented letter in the repair entry; toWindows1252
// maps these into the high byte range, and asTheSetHoldsIt may replace them for a narrower column
// set.
constexpr Treatment General[] = {
    {"VIS", "Prima visita odontoiatrica", 50, 30, false},
    {"VIS", "Visita di controllo", 35, 20, false},
    {"VIS", "Visita d'urgenza", 60, 30, false},
    {"RX", "Radiografia endorale", 20, 10, true},
    {"RX", "Ortopantomografia (panoramica)", 45, 10, false},
    {"RX", "TAC Cone Beam – arcata singola", 120, 20, false},
    {"IGIE", "Ablazione tartaro e lucidatura", 80, 45, false},
    {"IGIE", "Igiene orale con air-polishing", 95, 50, false},
    {"IGIE", "Sbiancamento professionale – 2 sedute", 350, 90, false},
    {"IGIE", "Fluoroprofilassi", 30, 15, false},
    {"PARO", "Levigatura radicolare (per quadrante)", 120, 45, false},
    {"PARO", "Chirurgia parodontale a lembo", 450, 90, false},
    {"CONS", "Otturazione in composito – 1 superficie", 90, 40, true},
    {"CONS", "Otturazione in composito – 2 superfici", 120, 50, true},
    {"CONS", "Ricostruzione post-endodontica in composito", 150, 60, true},
    {"CONS", "Intarsio in ceramica", 550, 60, true},
    {"CONS", "Sigillatura dei solchi", 35, 15, true},
    {"ENDO", "Devitalizzazione monoradicolare", 180, 60, true},
    {"ENDO", "Devitalizzazione pluriradicolare", 300, 90, true},
    {"ENDO", "Ritrattamento canalare", 350, 90, true},
    {"CHIR", "Estrazione semplice", 80, 30, true},
    {"CHIR", "Estrazione dente del giudizio incluso", 250, 60, true},
    {"CHIR", "Apicectomia", 400, 60, true},
    {"IMPL", "Impianto osteointegrato in titanio", 1100, 90, true},
    {"IMPL", "Rialzo del seno mascellare", 900, 120, false},
    {"IMPL", "Innesto osseo", 450, 60, true},
    {"PROT", "Corona in metallo-ceramica", 650, 60, true},
    {"PROT", "Corona in zirconia", 800, 60, true},
    {"PROT", "Faccetta in ceramica", 700, 60, true},
    {"PROT", "Protesi totale (per arcata)", 1500, 120, false},
    {"PROT", "Protesi parziale scheletrata", 1200, 90, false},
    {"PROT", "Riparazione protesi già esistente", 90, 30, false},
    {"PROT", "Perno moncone in fibra", 150, 30, true},
    {"PEDO", "Visita pedodontica", 40, 30, false},
    {"PEDO", "Otturazione dente deciduo", 70, 30, true},
    {"GNAT", "Bite notturno (placca di svincolo)", 350, 40, false},
};

// Nine orthodontic treatments, all under ORTO and none priced per tooth. They are kept apart from
// the general list, so callers choose which catalogue to draw from.
constexpr Treatment Orthodontic[] = {
    {"ORTO", "Studio del caso ortodontico", 150, 60, false},
    {"ORTO", "Apparecchio fisso – arcata superiore", 1400, 90, false},
    {"ORTO", "Apparecchio fisso – arcata inferiore", 1400, 90, false},
    {"ORTO", "Allineatori trasparenti – trattamento completo", 3500, 60, false},
    {"ORTO", "Apparecchio mobile funzionale", 800, 45, false},
    {"ORTO", "Controllo ortodontico mensile", 60, 20, false},
    {"ORTO", "Contenzione fissa (splintaggio)", 200, 30, false},
    {"ORTO", "Espansore rapido del palato", 600, 45, false},
    {"ORTO", "Mascherina di contenzione", 150, 20, false},
};

} // namespace

// Both arrays are constexpr objects with static storage, so the returned spans stay valid for the
// whole program and always list the entries in the order written above.
std::span<const Treatment> treatmentCatalogue() {
    return General;
}
// Unlike the general catalogue, every entry here has perTooth false, so prices and minutes apply
// once per treatment.
std::span<const Treatment> orthodonticCatalogue() {
    return Orthodontic;
}

} // namespace sample
