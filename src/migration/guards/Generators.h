#pragma once

#include <QString>
#include <array>

namespace migration {

// One key generator of the target patient file and the key it follows.
struct GeneratorKind {
    QString highestKeySql; // first column of the first row: the highest key
    QString setSql;        // followed by the key in decimal
    QString generator;     // its name, for the summary
};

inline constexpr int generatorKindCount = 7;

// Kinds 0 to 6, in the order they are realigned.
const std::array<GeneratorKind, generatorKindCount>& generatorKinds();

} // namespace migration
