// SPDX-License-Identifier: Apache-2.0

#include "pricing/TPrezziStruct.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Parses a decimal text into a Currency. If the text does not parse, a failure is recorded and a
// default Currency is returned, so the remaining cases still run.
Currency money(std::string_view text) {
    const auto value = Currency::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Currency{});
}

// Holds a price chart's inputs as text, and each one defaults to zero. A case can list just the
// leading fields in declaration order; for example, {"99.99", 15} sets only Preventivo and Sconto.
// Clin_Scad is not part of it and keeps the default that TPrezziStruct gives it.
struct Chart {
    const char* Preventivo = "0";
    std::int32_t Sconto = 0;
    const char* ScontoImporto = "0";
    const char* PreventivoSC = "0";
    const char* PrevConv = "0";
    const char* CureFatte = "0";
    std::int32_t ModCalcCureFatte = 0;

    // Builds a fresh TPrezziStruct, parsing each amount through money.
    TPrezziStruct make() const {
        TPrezziStruct ps;
        ps.Preventivo = money(Preventivo);
        ps.Sconto = Sconto;
        ps.ScontoImporto = money(ScontoImporto);
        ps.PreventivoSC = money(PreventivoSC);
        ps.PrevConv = money(PrevConv);
        ps.CureFatte = money(CureFatte);
        ps.ModCalcCureFatte = ModCalcCureFatte;
        return ps;
    }
};

// Chooses which TPrezziStruct method a case calls. opName turns it into a readable name for the
// trace.
enum class Op { Finale, FinaleConv, Single, Single2, Cure };

const char* opName(Op op) {
    switch (op) {
    case Op::Finale:
        return "PrezzoFinale";
    case Op::FinaleConv:
        return "PrezzoFinaleConv";
    case Op::Single:
        return "ScontaSingoloImporto";
    case Op::Single2:
        return "ScontaSingoloImporto2";
    case Op::Cure:
        return "CureMaturate";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

// Compares only the input fields. It is used to show that Clear matches a default-built struct and
// that computing a price never changes its inputs.
void expectSameFields(const TPrezziStruct& a, const TPrezziStruct& b) {
    EXPECT_EQ(a.Preventivo, b.Preventivo);
    EXPECT_EQ(a.PreventivoSC, b.PreventivoSC);
    EXPECT_EQ(a.PrevConv, b.PrevConv);
    EXPECT_EQ(a.ScontoImporto, b.ScontoImporto);
    EXPECT_EQ(a.CureFatte, b.CureFatte);
    EXPECT_EQ(a.Sconto, b.Sconto);
    EXPECT_EQ(a.Clin_Scad, b.Clin_Scad);
    EXPECT_EQ(a.ModCalcCureFatte, b.ModCalcCureFatte);
}

} // namespace

TEST(TPrezziStruct, StartsCleared) {
    TPrezziStruct ps;
    EXPECT_EQ(ps.Preventivo.raw(), 0);
    EXPECT_EQ(ps.PreventivoSC.raw(), 0);
    EXPECT_EQ(ps.PrevConv.raw(), 0);
    EXPECT_EQ(ps.ScontoImporto.raw(), 0);
    EXPECT_EQ(ps.CureFatte.raw(), 0);
    EXPECT_EQ(ps.Sconto, 0);
    EXPECT_EQ(ps.ModCalcCureFatte, 0);
    // Clin_Scad starts as the text "0", not as an empty string.
    EXPECT_EQ(ps.Clin_Scad, QStringLiteral("0"));
    EXPECT_EQ(ps.PrezzoFinale().raw(), 0);
    EXPECT_EQ(ps.CureMaturate().raw(), 0);
}

TEST(TPrezziStruct, ClearResetsEveryField) {
    // Every field is set to something nonzero, so Clear has to reset each one.
    TPrezziStruct ps = Chart{"1000", 10, "50", "800", "900", "300", 2}.make();
    ps.Clin_Scad = QStringLiteral("2026-12-31");
    ps.Clear();
    expectSameFields(ps, TPrezziStruct{});
    EXPECT_EQ(ps.Clin_Scad, QStringLiteral("0"));
}

TEST(TPrezziStruct, SetPrezziCartellaLoadsTheChartAndDropsOverrideAndMode) {
    // The chart starts with an override of 800 and mode 2, so the test can see that
    // SetPrezziCartella zeroes both of them.
    TPrezziStruct ps = Chart{"1", 1, "1", "800", "1", "1", 2}.make();
    ps.SetPrezziCartella(money("1000"), money("50"), money("300"), 10, QStringLiteral("S"),
                         money("700"));
    EXPECT_EQ(ps.Preventivo, money("1000"));
    EXPECT_EQ(ps.ScontoImporto, money("50"));
    EXPECT_EQ(ps.CureFatte, money("300"));
    EXPECT_EQ(ps.Sconto, 10);
    EXPECT_EQ(ps.Clin_Scad, QStringLiteral("S"));
    EXPECT_EQ(ps.PrevConv, money("700"));
    EXPECT_EQ(ps.PreventivoSC.raw(), 0);
    EXPECT_EQ(ps.ModCalcCureFatte, 0);
    // 1000 less 10% is 900, and less the 50 discount it is 850. The agreement price 700 less 10%
    // is 630, and less 50 it is 580.
    EXPECT_EQ(ps.PrezzoFinale(), money("850"));
    EXPECT_EQ(ps.PrezzoFinaleConv(), money("580"));
}

// Every operation on one chart: expected amounts follow the stated rules
// (discounts, override, rounding points), worked out by hand.
TEST(TPrezziStruct, ComputesPricesOfAChart) {
    // The base chart gives 1000.00 less 10% = 900.00, less 50.00 = 850.00, and the other cases are
    // built from it.
    const Chart usual{"1000.00", 10, "50.00"};
    Chart overridden = usual;
    overridden.PreventivoSC = "800.00";
    // Builds a variant of the base chart with the given treatment mode, amount of treatments done,
    // and optional override.
    auto cure = [&](int mode, const char* done, const char* override = "0") {
        Chart c = usual;
        c.ModCalcCureFatte = mode;
        c.CureFatte = done;
        c.PreventivoSC = override;
        return c;
    };

    // imp is the amount passed to the share methods and is empty for the others. A share takes the
    // percentage off and subtracts a proportional part of the discount amount: 200 less 10% is
    // 180, less 50·200/1000 = 10, gives 170. With an override of 800, the share is scaled by
    // 800/1000, giving 160. In mode 1, the discount total (1000 − 850 = 150) is taken from the
    // treatments done, so 300 gives 150 and 100 gives 0.
    struct Case {
        const char* what;
        Chart chart;
        Op op;
        const char* imp;
        const char* expected;
    } cases[] = {
        {"discounts", usual, Op::Finale, "", "850.00"},
        {"discounts", usual, Op::Single, "200.00", "170.00"},
        {"discounts", usual, Op::Single2, "200.00", "170.00"},
        {"override is the final price", overridden, Op::Finale, "", "800.00"},
        {"override counts for the share", overridden, Op::Single, "200.00", "160.00"},
        {"second share ignores the override", overridden, Op::Single2, "200.00", "170.00"},
        {"override wins even without a quote", {"0", 10, "0", "500"}, Op::Finale, "", "500"},
        {"84.9915 to cents", {"99.99", 15}, Op::Finale, "", "84.99"},
        {"share of 99.99 at 15%", {"99.99", 15}, Op::Single, "33.33", "28.33"},
        {"0.265 lies below the half", {"0.53", 50}, Op::Finale, "", "0.26"},
        {"0.275 reaches the half", {"0.55", 50}, Op::Finale, "", "0.28"},
        {"no clamping at 0", {"100.00", 0, "101.2345"}, Op::Finale, "", "-1.23"},
        {"negative share", {"100.00", 0, "101.2345"}, Op::Single, "40.00", "-0.49"},
        {"no discounts still rounds", {"12.3456"}, Op::Finale, "", "12.35"},
        {"no discounts: amount as is", {"12.3456"}, Op::Single, "7.7777", "7.7777"},
        {"no discounts: amount as is", {"12.3456"}, Op::Single2, "7.7777", "7.7777"},
        {"no discounts, override set", {"1000", 0, "0", "800"}, Op::Single, "200.00", "200.00"},
        {"no quote: amount as is", {"0", 10, "50"}, Op::Single, "7.7777", "7.7777"},
        {"no quote: amount as is", {"0", 10, "50", "800"}, Op::Single2, "7.7777", "7.7777"},
        {"no quote: final price 0", {"0", 10, "50"}, Op::Finale, "", "0"},
        // 5301 - 2650.5 ten-thousandths is stored as 2650 (ties to even), so 0.26
        {"stored ties to even", {"0.5301", 50}, Op::Finale, "", "0.26"},
        // 2749.5 is stored as 2750, not cut to 2749
        {"stored to nearest", {"0.5499", 50}, Op::Finale, "", "0.28"},
        {"share stored ties to even", {"1.00", 50}, Op::Single, "0.5301", "0.26"},
        {"share stored to nearest", {"1.00", 50}, Op::Single2, "0.5499", "0.28"},
        {"agreement price without quote", {"0", 0, "10.00"}, Op::FinaleConv, "", "-10.00"},
        {"agreement price takes its percentage of itself",
         {"1000.00", 15, "10.00", "800", "123.45"},
         Op::FinaleConv,
         "",
         "94.93"},
        {"mode 0: treatments done", cure(0, "300.00"), Op::Cure, "", "300.00"},
        {"mode 1: less the discounts", cure(1, "300.00"), Op::Cure, "", "150.00"},
        {"mode 1: never below 0", cure(1, "100.00"), Op::Cure, "", "0"},
        {"mode 1: override does not count", cure(1, "300.00", "800"), Op::Cure, "", "150.00"},
        {"mode 1: rounded to cents", cure(1, "300.1249"), Op::Cure, "", "150.12"},
        {"mode 2: below the final price", cure(2, "300.00"), Op::Cure, "", "300.00"},
        {"mode 2: capped at the final price", cure(2, "900.00"), Op::Cure, "", "850.00"},
        {"mode 2: capped at the override", cure(2, "900.00", "800"), Op::Cure, "", "800.00"},
        {"mode 3 counts nothing", cure(3, "300.00"), Op::Cure, "", "0"},
        {"negative mode counts nothing", cure(-1, "300.00"), Op::Cure, "", "0"},
        {"no quote, any mode", {"0", 10, "50", "800", "0", "300", 0}, Op::Cure, "", "0"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " / " + opName(c.op));
        TPrezziStruct ps = c.chart.make();
        const TPrezziStruct before = ps;
        // Stays a default Currency only if the switch matches no case.
        Currency result;
        switch (c.op) {
        case Op::Finale:
            result = ps.PrezzoFinale();
            break;
        case Op::FinaleConv:
            result = ps.PrezzoFinaleConv();
            break;
        case Op::Single:
            result = ps.ScontaSingoloImporto(money(c.imp));
            break;
        case Op::Single2:
            // The second amount is 123.45 in every case, so cases differ only by chart and first
            // amount.
            result = ps.ScontaSingoloImporto2(money(c.imp), money("123.45"));
            break;
        case Op::Cure:
            result = ps.CureMaturate();
            break;
        }
        // Compares the text forms, so a failure prints both amounts. Ten-thousandths such as
        // 7.7777 also show whether a share was rounded when it should not have been.
        EXPECT_EQ(result.toString(), money(c.expected).toString());
        // Every operation must leave the chart's input fields as they were before the call.
        expectSameFields(ps, before);
    }
}
