// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Field;
class Query;
} // namespace db

namespace migration {

// Counts, over the source rows a comparison reads, the values of the source
// columns the target has none of: what the import leaves behind, learnt
// without reading the table again.
class SourceOnlyValues {
public:
    // Both queries open; names matched without regard to case.
    SourceOnlyValues(db::Query& source, db::Query& target);

    // Counts the source's current row.
    void count();
    // Each such column, by its source name, with the rows holding a value.
    QList<QPair<QString, std::int64_t>> counted() const;

private:
    std::vector<db::Field*> columns_;
    std::vector<std::int64_t> values_;
};

} // namespace migration
