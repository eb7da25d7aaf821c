// SPDX-License-Identifier: Apache-2.0

#include "pricing/TPrezziStruct.h"

#include "pricing/CentRounding.h"

using pricing::counts;
using pricing::Extended;
using pricing::roundToCents;
using pricing::toCurrency;

namespace {

// Puts PreventivoSC back however ScontaSingoloImporto2 leaves.
class OverrideRestorer {
public:
    // Copies the field on construction and writes the copy back in the destructor. This happens on
    // every way out of the enclosing scope.
    explicit OverrideRestorer(Currency& field) : field_(field), saved_(field) {}
    ~OverrideRestorer() { field_ = saved_; }
    // Copying is deleted so that exactly one object restores the field.
    OverrideRestorer(const OverrideRestorer&) = delete;
    OverrideRestorer& operator=(const OverrideRestorer&) = delete;

private:
    Currency& field_;
    Currency saved_;
};

} // namespace

TPrezziStruct::TPrezziStruct() {
    Clear();
}

// Clin_Scad resets to the text "0", not to an empty string.
void TPrezziStruct::Clear() {
    ModCalcCureFatte = 0;
    Preventivo = {};
    PreventivoSC = {};
    PrevConv = {};
    ScontoImporto = {};
    CureFatte = {};
    Sconto = 0;
    Clin_Scad = QStringLiteral("0");
}

void TPrezziStruct::SetPrezziCartella(Currency Prev, Currency ScImp, Currency Cfatte,
                                      std::int32_t sc, const QString& cscad, Currency pConv) {
    // A newly loaded chart drops any PreventivoSC override.
    ModCalcCureFatte = 0;
    Preventivo = Prev;
    PreventivoSC = {};
    PrevConv = pConv;
    ScontoImporto = ScImp;
    CureFatte = Cfatte;
    Sconto = sc;
    Clin_Scad = cscad;
}

// amount - Sconto * quote / 100 - ScontoImporto, in that order, stored then
// rounded to cents. Other orders give other cents.
Currency TPrezziStruct::lessDiscounts(Currency amount, Currency quote) const {
    // Example: Sconto 10 on a quote of 100.00 (raw 1000000) gives 10·1000000/100 = 100000, which
    // is 10.00. Then 100.00 − 10.00 − ScontoImporto 5.00 = 85.00.
    Extended percent = Extended(Sconto) * counts(quote);
    percent = percent / 100;
    Extended value = counts(amount) - percent;
    value = value - counts(ScontoImporto);
    return roundToCents(toCurrency(value));
}

Currency TPrezziStruct::PrezzoFinale() const {
    // The override is returned as it is, unrounded and with the discounts ignored.
    if (PreventivoSC.raw() != 0)
        return PreventivoSC;
    // With no quote there is no final price.
    if (Preventivo.raw() == 0)
        return {};
    return lessDiscounts(Preventivo, Preventivo);
}

Currency TPrezziStruct::PrezzoFinaleConv() const {
    // Unlike PrezzoFinale, this checks neither the override nor a zero amount.
    return lessDiscounts(PrevConv, PrevConv);
}

// finalPrice * Imp / Preventivo; the caller has made sure Preventivo is not 0.
Currency TPrezziStruct::shareOf(Currency Imp, Currency finalPrice) const {
    // Example: final price 85.00, Imp 20.00, Preventivo 100.00. 850000·200000/1000000 = 170000,
    // which is 17.00.
    Extended value = counts(finalPrice) * counts(Imp);
    value = value / counts(Preventivo);
    return roundToCents(toCurrency(value));
}

Currency TPrezziStruct::ScontaSingoloImporto(Currency Imp) const {
    // With no discount, or no quote, the amount passes through unchanged. The quote check also
    // keeps shareOf from dividing by 0.
    if (Sconto == 0 && ScontoImporto.raw() == 0)
        return Imp;
    if (Preventivo.raw() == 0)
        return Imp;
    return shareOf(Imp, PrezzoFinale());
}

Currency TPrezziStruct::ScontaSingoloImporto2(Currency Imp, Currency /*OldImp*/) {
    if (Sconto == 0 && ScontoImporto.raw() == 0)
        return Imp;
    if (Preventivo.raw() == 0)
        return Imp;
    // Declared before the override is cleared, so PrezzoFinale works from the discounts and the
    // override is back once the function returns.
    OverrideRestorer restore(PreventivoSC);
    PreventivoSC = {};
    return shareOf(Imp, PrezzoFinale());
}

Currency TPrezziStruct::CureMaturate() const {
    if (Preventivo.raw() == 0)
        return {};
    switch (ModCalcCureFatte) {
    case 0:
        return CureFatte;
    case 1: {
        // The percentage is of the quote, not of the treatments done.
        const Currency accrued = lessDiscounts(CureFatte, Preventivo);
        // A result that the discounts push below 0 counts as nothing.
        return accrued.raw() >= 0 ? accrued : Currency{};
    }
    case 2: {
        const Currency finalPrice = PrezzoFinale();
        // Returns the smaller of the final price and the treatments done.
        return finalPrice < CureFatte ? finalPrice : CureFatte;
    }
    default:
        return {};
    }
}
