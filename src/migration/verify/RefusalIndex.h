// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ImportSummary.h"

#include <QHash>
#include <QString>

namespace migration {

// The rows an import reported as refused, found again by table and source
// key, so that a missing row can say why it is missing.
class RefusalIndex {
public:
    RefusalIndex() = default;
    explicit RefusalIndex(const QList<RefusedRow>& refused);

    // Why the row was refused, in plain words, or a null QString.
    QString messageFor(const QString& table, const QList<QPair<QString, QString>>& key) const;
    bool isEmpty() const { return messages_.isEmpty(); }

private:
    static QString lookupKey(const QString& table, const QList<QPair<QString, QString>>& key);
    QHash<QString, QString> messages_;
};

} // namespace migration
