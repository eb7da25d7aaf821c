// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "common/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <variant>
#include <vector>

namespace sample {

// Raw bytes of a BLOB SUB_TYPE 0 column; texts are plain QByteArray.
struct Binary {
    QByteArray bytes;
    friend bool operator==(const Binary&, const Binary&) = default;
};

// One value of a generated row. Texts are already the bytes the database
// stores (Windows-1252); a timestamp carries no time zone.
using SampleValue =
    std::variant<std::monostate, std::int64_t, Currency, QByteArray, Binary, QDate, QDateTime>;
using SampleRow = std::vector<SampleValue>;

inline bool isNull(const SampleValue& v) {
    return std::holds_alternative<std::monostate>(v);
}

// A table as the generator fills it: its name and the columns of its rows,
// spelled as an INSERT names them (quoted where the schema quotes them).
struct SampleTable {
    QString name;
    QStringList columns;

    // Position of a column, compared without quotes and letter case; -1 when absent.
    int indexOf(const QString& column) const;
};

} // namespace sample
