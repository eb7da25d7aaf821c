// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <QStringList>

namespace db {

// ":name" placeholders of an SQL text, turned into the "?" markers that the
// client libraries take. Text inside quotes, quoted identifiers and comments
// is left alone.
struct SqlParameters {
    QString sql;         // the text with each ":name" replaced by "?"
    QStringList markers; // the name behind each "?", in order, as written

    static SqlParameters parse(const QString& text);
    // Distinct names in order of first use, compared without regard to case.
    QStringList names() const;
};

} // namespace db
