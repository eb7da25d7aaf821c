// SPDX-License-Identifier: Apache-2.0

#include "migration/report/ImportSummary.h"

#include <algorithm>

namespace migration {

// An empty tables list gives false, so a run that never reached its tables does not count as
// having read nothing.
bool ImportSummary::nothingRead() const {
    return !tables.isEmpty() && std::all_of(tables.cbegin(), tables.cend(),
                                            [](const TableCount& t) { return t.read == 0; });
}

// Adds the per-table counters rather than counting the refused list.
std::int64_t ImportSummary::refusedCount() const {
    std::int64_t n = 0;
    for (const TableCount& t : tables)
        n += t.refused;
    return n;
}

// The name is compared without regard to case and the first match is returned; nullptr when no
// table has the name.
const TableCount* ImportSummary::table(const QString& name) const {
    for (const TableCount& t : tables)
        if (t.table.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

} // namespace migration
