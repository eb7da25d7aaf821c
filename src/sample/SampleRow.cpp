// SPDX-License-Identifier: Apache-2.0

#include "sample/SampleRow.h"

namespace sample {

int SampleTable::indexOf(const QString& column) const {
    // Quotes are stripped on both sides, so a quoted column spelling matches its bare name; the
    // first match wins.
    const QString wanted = QString(column).remove(QLatin1Char('"'));
    for (int i = 0; i < columns.size(); ++i) {
        if (QString(columns[i]).remove(QLatin1Char('"')).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace sample
