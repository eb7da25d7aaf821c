#pragma once

#include <QString>
#include <array>

namespace migration {

// One key generator of the target patient file and the key it follows.
struct GeneratorKind {
    // First column of the first row: the highest key. Names as {TABLE} and
    // {TABLE.COLUMN}, for db::CatalogueNames::sql.
    QString highestKeySql;
    QString setSql;    // followed by the key in decimal
    QString generator; // its name, for the summary
};

inline constexpr int generatorKindCount = 7;

// Kinds 0 to 6, in the order they are realigned.
const std::array<GeneratorKind, generatorKindCount>& generatorKinds();

} // namespace migration
