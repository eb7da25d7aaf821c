// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "sample/SampleRow.h"

#include <cstdint>
#include <vector>

namespace sample {

struct FilledTable {
    SampleTable table;
    std::vector<SampleRow> rows;
};

// The price lists (CODICI, CODICI2, CODICI_ORTO) and doctors of the two
// configuration databases, from a seed. The source lists run to a few
// hundred rows each and include rows the target's new price-list table
// refuses: a repeated (TERAPIA, PROGRESSIVO, ID_COD), a TERAPIA longer than
// 10, a null ID_COD, a CONVENZIONE that is not '0' or '1', a DESCRIZIONE
// longer than 60 and a NOTE longer than 30. The target's lists are short and
// in its older layout, waiting to be replaced.
class ConfigDataGenerator {
public:
    static std::vector<FilledTable> sourceTables(std::uint64_t seed);
    static std::vector<FilledTable> targetTables(std::uint64_t seed);
};

} // namespace sample
