// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace db {
class Connection;
}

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
// The kind whose generator the target's trigger draws the images' keys from.
inline constexpr int imageGeneratorKind = 5;

// Kinds 0 to 6, in the order they are realigned.
const std::array<GeneratorKind, generatorKindCount>& generatorKinds();

// Each kind's generator as the target spells it, quoted for a statement, in
// kind order. Matched without regard to case; of two spellings the one an
// unquoted name reaches wins. One the target lacks is upper-cased, as the
// engine reads it unquoted, so that its error names it.
QStringList storedGenerators(db::Connection& target);

} // namespace migration
