// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <span>

namespace sample {

// A dental treatment as a practice prices it; the clinical rows and the
// price lists of the sample databases draw on the same catalogue.
struct Treatment {
    const char* terapia;     // branch code, as the price lists key it
    const char* descrizione; // UTF-8
    int priceEuro;
    int minutes;
    bool perTooth;
};

std::span<const Treatment> treatmentCatalogue();
std::span<const Treatment> orthodonticCatalogue();

} // namespace sample
