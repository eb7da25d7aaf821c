// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/RefusalIndex.h"

#include "migration/report/RefusalWording.h"

namespace migration {

RefusalIndex::RefusalIndex(const QList<RefusedRow>& refused) {
    for (const RefusedRow& r : refused)
        messages_.insert(lookupKey(r.table, r.key), RefusalWording::reason(r));
}

QString RefusalIndex::lookupKey(const QString& table, const QList<QPair<QString, QString>>& key) {
    // Column names differ in letter case between a report and a query; the
    // values in key order identify the row.
    QString text = table.toUpper();
    for (const auto& [column, value] : key)
        text += QChar(0x1f) + value;
    return text;
}

QString RefusalIndex::messageFor(const QString& table,
                                 const QList<QPair<QString, QString>>& key) const {
    const auto it = messages_.constFind(lookupKey(table, key));
    return it == messages_.constEnd() ? QString() : *it;
}

} // namespace migration
