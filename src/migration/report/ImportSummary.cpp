#include "migration/report/ImportSummary.h"

namespace migration {

std::int64_t ImportSummary::refusedCount() const {
    std::int64_t n = 0;
    for (const TableCount& t : tables)
        n += t.refused;
    return n;
}

const TableCount* ImportSummary::table(const QString& name) const {
    for (const TableCount& t : tables)
        if (t.table.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

} // namespace migration
