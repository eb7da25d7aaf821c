// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QList>
#include <QString>

namespace migration {

// One thing a file's shape holds against a run: what the file lacks of what
// the run names, or what it holds that only the target product makes. Facts,
// not words: each front door words them in its language.
struct ShapeFact {
    enum class Kind {
        MissingTable,     // name: the table
        MissingColumn,    // name: the table; column
        MissingGenerator, // name: the generator
        TargetTable,      // name: a table only the target product makes
        TargetGenerator,  // name: a generator only the target product makes
        TargetDomain,     // name: a domain only the target product defines
    };

    Kind kind;
    QString name; // the table, generator or domain, as the run names it
    QString column;

    bool operator==(const ShapeFact&) const = default;
};

using ShapeFacts = QList<ShapeFact>;

// The facts in the core's words ("table X, column T.C"), in the language of
// the translations installed; what qvimp says, and the guard's own message.
QString shapeFactsText(const ShapeFacts& facts);

} // namespace migration
