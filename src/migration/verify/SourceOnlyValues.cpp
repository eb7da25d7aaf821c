// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/SourceOnlyValues.h"

#include "db/Query.h"

namespace migration {

// Keeps pointers into the source query's fields, so count() reads whichever row the query is on.
// The query must outlive this object.
SourceOnlyValues::SourceOnlyValues(db::Query& source, db::Query& target) {
    for (int i = 0; i < source.fieldCount(); ++i)
        if (!target.findField(source.field(i).name()))
            columns_.push_back(&source.field(i));
    // One counter per kept column, each starting at 0.
    values_.assign(columns_.size(), 0);
}

void SourceOnlyValues::count() {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (!columns_[i]->isNull())
            ++values_[i];
}

// Columns come out in the source query's field order.
QList<QPair<QString, std::int64_t>> SourceOnlyValues::counted() const {
    QList<QPair<QString, std::int64_t>> out;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        out.append({columns_[i]->name(), values_[i]});
    return out;
}

} // namespace migration
