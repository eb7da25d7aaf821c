// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "common/Currency.h"

#include <QString>

#include <cstdint>

// The prices of one treatment chart and what follows from them: final price,
// final agreement price, discounted share of a single amount, accrued part of
// the treatments done. Not for concurrent use: ScontaSingoloImporto2 changes
// PreventivoSC while it computes.
class TPrezziStruct {
public:
    Currency Preventivo;
    // When not 0 this is the final price, whatever the discounts say.
    Currency PreventivoSC;
    Currency PrevConv;
    Currency ScontoImporto;
    Currency CureFatte;
    std::int32_t Sconto = 0; // whole percent
    QString Clin_Scad;
    // 0: treatments done as they are; 1: less the chart's discounts;
    // 2: capped at the final price; anything else counts nothing.
    std::int32_t ModCalcCureFatte = 0;

    TPrezziStruct();

    void Clear();
    // Loads a chart; the override and the mode go back to 0.
    void SetPrezziCartella(Currency Prev, Currency ScImp, Currency Cfatte, std::int32_t sc,
                           const QString& cscad, Currency pConv);

    Currency PrezzoFinale() const;
    Currency PrezzoFinaleConv() const;
    Currency ScontaSingoloImporto(Currency Imp) const;
    // As ScontaSingoloImporto, but from the discounts even when an override is
    // set. OldImp is accepted for callers' sake and not used.
    Currency ScontaSingoloImporto2(Currency Imp, Currency OldImp);
    Currency CureMaturate() const;

private:
    Currency lessDiscounts(Currency amount, Currency quote) const;
    Currency shareOf(Currency Imp, Currency finalPrice) const;
};
