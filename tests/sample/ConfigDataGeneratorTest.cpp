// SPDX-License-Identifier: Apache-2.0

#include "sample/ConfigDataGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace sample;

namespace {

// Returns the generated table with the given name. If it is missing, it throws runtime_error
// carrying that name, and gtest reports that as a failure of the test.
const FilledTable& find(const std::vector<FilledTable>& tables, const char* name) {
    for (const FilledTable& t : tables)
        if (t.table.name == QLatin1String(name))
            return t;
    throw std::runtime_error(name);
}

// Returns the bytes of a text cell, and empty for any other alternative, including null. That
// makes length and equality checks false on null cells.
QByteArray bytes(const SampleValue& v) {
    const QByteArray* b = std::get_if<QByteArray>(&v);
    return b ? *b : QByteArray();
}

} // namespace

// Calling sourceTables twice with 5 must give the same number of tables. Each price list must have
// 100 to 400 rows and every column checked here. Among its rows there must be: a repeated
// (TERAPIA, PROGRESSIVO, ID_COD) key, a null ID_COD, TERAPIA over 10 bytes, CONVENZIONE "S",
// DESCRIZIONE over 60, NOTE over 30, and null CONVENZIONE and PREZZO.
TEST(ConfigDataGenerator, SourcePriceListsHoldRowsTheNewTableRefuses) {
    const std::vector<FilledTable> source = ConfigDataGenerator::sourceTables(5);
    EXPECT_EQ(source.size(), ConfigDataGenerator::sourceTables(5).size());
    for (const char* name : {"CODICI", "CODICI2", "CODICI_ORTO"}) {
        SCOPED_TRACE(name);
        const FilledTable& list = find(source, name);
        EXPECT_GE(list.rows.size(), 100u);
        EXPECT_LE(list.rows.size(), 400u);
        const SampleTable& t = list.table;
        const int terapia = t.indexOf("TERAPIA"), prog = t.indexOf("PROGRESSIVO"),
                  id = t.indexOf("ID_COD"), descr = t.indexOf("DESCRIZIONE"),
                  conv = t.indexOf("CONVENZIONE"), note = t.indexOf("NOTE"),
                  prezzo = t.indexOf("PREZZO");
        // indexOf returns a negative number for a missing column, so a single minimum checks all
        // seven columns.
        ASSERT_GE(std::min({terapia, prog, id, descr, conv, note, prezzo}), 0);
        ASSERT_GE(t.indexOf("FtIva"), 0);

        // insert's second member is false when the key is already present, which marks a repeat.
        std::set<std::tuple<QByteArray, std::int64_t, std::int64_t>> keys;
        bool repeated = false, longTerapia = false, noId = false, badConv = false,
             longDescr = false, longNote = false, nullConv = false, nullPrice = false;
        for (const SampleRow& r : list.rows) {
            ASSERT_EQ(r.size(), static_cast<std::size_t>(t.columns.size()));
            // Rows with a null ID_COD are only flagged here and are kept out of the key check.
            if (isNull(r[id]))
                noId = true;
            else if (!keys.insert({bytes(r[terapia]), std::get<std::int64_t>(r[prog]),
                                   std::get<std::int64_t>(r[id])})
                          .second)
                repeated = true;
            longTerapia |= bytes(r[terapia]).size() > 10;
            badConv |= bytes(r[conv]) == "S";
            nullConv |= isNull(r[conv]);
            longDescr |= bytes(r[descr]).size() > 60;
            longNote |= bytes(r[note]).size() > 30;
            nullPrice |= isNull(r[prezzo]);
        }
        // The flags are printed in order, so a failure shows which kind of row never appeared.
        EXPECT_TRUE(repeated && longTerapia && noId && badConv && longDescr && longNote)
            << repeated << longTerapia << noId << badConv << longDescr << longNote;
        EXPECT_TRUE(nullConv && nullPrice);
    }
}

// The target copies of the price lists must have rows but no PROGRESSIVO or PREZZOTOT column; a
// negative indexOf means the column is absent.
TEST(ConfigDataGenerator, TargetListsAreShortAndInTheOlderLayout) {
    const std::vector<FilledTable> target = ConfigDataGenerator::targetTables(5);
    for (const char* name : {"CODICI", "CODICI2", "CODICI_ORTO"}) {
        const FilledTable& list = find(target, name);
        EXPECT_FALSE(list.rows.empty()) << name;
        EXPECT_LT(list.table.indexOf("PROGRESSIVO"), 0) << name;
        EXPECT_LT(list.table.indexOf("PREZZOTOT"), 0) << name;
    }
}
