// SPDX-License-Identifier: Apache-2.0

#include "sample/PatientFileGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace sample;

namespace {

// Draws patients one at a time from a generator built with seed and appends each patient's rows
// table by table. Within a table, rows stay in patient order, so a shorter run can be compared as
// a prefix.
PatientRows generate(std::uint64_t seed, int patients) {
    PatientFileGenerator generator(seed);
    PatientRows all;
    for (int i = 0; i < patients; ++i) {
        PatientRows one = generator.next();
        for (int t = 0; t < SourceTableCount; ++t)
            for (SampleRow& row : one.tables[t])
                all.tables[t].push_back(std::move(row));
    }
    return all;
}

// Looks up the column by name in the table's layout. A name missing from the layout records a
// failure before the cell is read.
const SampleValue& cell(SourceTable t, const SampleRow& row, const char* column) {
    const int index = PatientFileGenerator::table(t).indexOf(QString::fromLatin1(column));
    EXPECT_GE(index, 0) << column;
    return row.at(static_cast<std::size_t>(index));
}

QByteArray bytes(const SampleValue& v) {
    const QByteArray* b = std::get_if<QByteArray>(&v);
    return b ? *b : QByteArray();
}

// Returns the integer in a cell, or 0 for any other alternative, so a null code reads as 0.
std::int64_t number(const SampleValue& v) {
    const std::int64_t* n = std::get_if<std::int64_t>(&v);
    return n ? *n : 0;
}

} // namespace

// The same seed must give identical rows, and another seed different rows. The rows of the first
// 50 patients must equal the start of the 600-patient run, so earlier patients do not depend on
// how many are drawn after them.
TEST(PatientFileGenerator, SameSeedSameRowsAndPrefixIndependentOfSize) {
    const PatientRows a = generate(42, 600);
    EXPECT_EQ(a.tables, generate(42, 600).tables);
    EXPECT_NE(a.tables, generate(43, 600).tables);

    const PatientRows small = generate(42, 50);
    for (int t = 0; t < SourceTableCount; ++t) {
        ASSERT_LE(small.tables[t].size(), a.tables[t].size());
        EXPECT_TRUE(std::equal(small.tables[t].begin(), small.tables[t].end(), a.tables[t].begin()))
            << PatientFileGenerator::table(static_cast<SourceTable>(t)).name.toStdString();
    }
}

// With 300 patients, every table must get rows, and each row must have as many cells as its layout
// has columns.
TEST(PatientFileGenerator, RowsMatchTheirTableLayouts) {
    const PatientRows rows = generate(7, 300);
    for (int t = 0; t < SourceTableCount; ++t) {
        const SampleTable& table = PatientFileGenerator::table(static_cast<SourceTable>(t));
        EXPECT_FALSE(rows.tables[t].empty()) << table.name.toStdString();
        for (const SampleRow& row : rows.tables[t])
            ASSERT_EQ(row.size(), static_cast<std::size_t>(table.columns.size()))
                << table.name.toStdString();
    }
}

// Every kind of row that the target must refuse, or that the import treats
// specially, turns up within the first 50 patients.
TEST(PatientFileGenerator, PlantsTheRowsTheImportMustHandle) {
    // Each case names a table and a predicate that at least one of its rows must satisfy.
    const PatientRows rows = generate(1, 50);
    using Pred = std::function<bool(const SampleRow&)>;
    struct Case {
        const char* what;
        SourceTable table;
        Pred pred;
    };
    auto A = SourceTable::Anagrafica, Ca = SourceTable::Cartelle, Cl = SourceTable::Clinica,
         Co = SourceTable::Contab, Im = SourceTable::Immagini, No = SourceTable::Note;
    const Case cases[] = {
        {"surname longer than 40", A,
         [&](const SampleRow& r) { return bytes(cell(A, r, "COGNOME")).size() > 40; }},
        {"null surname", A, [&](const SampleRow& r) { return isNull(cell(A, r, "COGNOME")); }},
        {"placeholder patient 0", A,
         [&](const SampleRow& r) { return number(cell(A, r, "CODICE_CLIENTE")) == 0; }},
        {"deleted patient, negative code", A,
         [&](const SampleRow& r) { return number(cell(A, r, "CODICE_CLIENTE")) < 0; }},
        {"empty e-mail", A,
         [&](const SampleRow& r) {
             // Separates an empty e-mail from a null one: the cell must be present and hold zero
             // bytes.
             const SampleValue& v = cell(A, r, "EMAIL");
             return !isNull(v) && bytes(v).isEmpty();
         }},
        {"chart without opening date", Ca,
         [&](const SampleRow& r) { return isNull(cell(Ca, r, "DATA_APERTURA")); }},
        {"discount flag 'S'", Ca,
         [&](const SampleRow& r) { return bytes(cell(Ca, r, "MOD_SCONTO")) == "S"; }},
        {"chart with null discount flag", Ca,
         [&](const SampleRow& r) { return isNull(cell(Ca, r, "MOD_SCONTO")); }},
        {"treatment text longer than 60", Cl,
         [&](const SampleRow& r) { return bytes(cell(Cl, r, "DESCRIZIONE")).size() > 60; }},
        {"treatment without patient", Cl,
         [&](const SampleRow& r) { return isNull(cell(Cl, r, "CODICE_CLIENTE")); }},
        {"treatment FATTO '2'", Cl,
         [&](const SampleRow& r) { return bytes(cell(Cl, r, "FATTO")) == "2"; }},
        {"entry without patient", Co,
         [&](const SampleRow& r) { return isNull(cell(Co, r, "CODICE_CLIENTE")); }},
        {"entry text longer than 60", Co,
         [&](const SampleRow& r) { return bytes(cell(Co, r, "DESCRIZIONE")).size() > 60; }},
        {"payment TIPO 1 not marked paid", Co,
         [&](const SampleRow& r) {
             // A null PAGATO also counts, because bytes gives empty for null.
             return number(cell(Co, r, "TIPO")) == 1 && bytes(cell(Co, r, "PAGATO")) != "1";
         }},
        {"image path longer than 120", Im,
         [&](const SampleRow& r) { return bytes(cell(Im, r, "FILE_NAME")).size() > 120; }},
        {"image with a thumbnail", Im,
         [&](const SampleRow& r) {
             // The thumbnail must be held as the Binary alternative, not as text bytes.
             return std::holds_alternative<Binary>(cell(Im, r, "MINIATURA"));
         }},
        {"undated note", No, [&](const SampleRow& r) { return isNull(cell(No, r, "DATA")); }},
        {"note at midnight", No,
         [&](const SampleRow& r) {
             // get_if gives null for an undated note, so only real datetimes at 00:00 count.
             const QDateTime* d = std::get_if<QDateTime>(&cell(No, r, "DATA"));
             return d && d->time() == QTime(0, 0);
         }},
    };
    for (const Case& c : cases) {
        const auto& table = rows[c.table];
        EXPECT_TRUE(std::any_of(table.begin(), table.end(), c.pred)) << c.what;
    }
}

TEST(PatientFileGenerator, ChartsPerPatientAndNumbersSharedAcrossPatients) {
    const PatientRows rows = generate(1, 50);
    const auto Ca = SourceTable::Cartelle;
    // For each patient code, the set of distinct chart opening dates. Charts without an opening
    // date add nothing here.
    std::map<std::int64_t, std::set<QDate>> openings;
    std::map<std::int64_t, std::set<std::int64_t>> ownersOfNumber;
    for (const SampleRow& r : rows[Ca]) {
        const std::int64_t code = number(cell(Ca, r, "CODICE_CLIENTE"));
        if (const QDate* d = std::get_if<QDate>(&cell(Ca, r, "DATA_APERTURA")))
            openings[code].insert(*d);
        // Every chart counts toward its number's owners, dated or not, so one number can be seen
        // held by several patients.
        ownersOfNumber[number(cell(Ca, r, "NUMERO_CARTELLA"))].insert(code);
    }
    EXPECT_TRUE(std::any_of(openings.begin(), openings.end(), [](const auto& p) {
        return p.second.size() >= 3;
    })) << "a patient with three charts opened on different days";
    EXPECT_TRUE(std::any_of(ownersOfNumber.begin(), ownersOfNumber.end(), [](const auto& p) {
        return p.second.size() > 1;
    })) << "a chart number used by two patients";

    // A patient with notes but no chart at all.
    std::set<std::int64_t> withNotes;
    for (const SampleRow& r : rows[SourceTable::Note])
        withNotes.insert(number(cell(SourceTable::Note, r, "CODICE_CLIENTE")));
    // A note owner passes when none of their charts with an opening date was seen.
    EXPECT_TRUE(std::any_of(withNotes.begin(), withNotes.end(), [&](std::int64_t code) {
        return !ownersOfNumber.empty() && openings.count(code) == 0;
    }));
}

// Text cells must hold single-byte Windows-1252: à as E0, € as 80 and the en dash as 96 must each
// appear. Their UTF-8 forms, C3 A0 and E2 82 AC, must never appear. bytes makes every non-text
// cell empty, so only text is checked.
TEST(PatientFileGenerator, TextsAreWindows1252Bytes) {
    const PatientRows rows = generate(3, 200);
    bool agrave = false, euro = false, dash = false;
    for (const auto& table : rows.tables) {
        for (const SampleRow& row : table) {
            for (const SampleValue& v : row) {
                const QByteArray b = bytes(v);
                agrave |= b.contains('\xE0');
                euro |= b.contains('\x80');
                dash |= b.contains('\x96');
                ASSERT_FALSE(b.contains("\xC3\xA0") || b.contains("\xE2\x82\xAC")) << b.data();
            }
        }
    }
    EXPECT_TRUE(agrave) << "\"à\" as 0xE0";
    EXPECT_TRUE(euro) << "\"€\" as 0x80";
    EXPECT_TRUE(dash) << "\"–\" as 0x96";
}
