// SPDX-License-Identifier: Apache-2.0

#include "gui/RefusalText.h"

#include "migration/report/RefusalWording.h"

#include <QCoreApplication>

QString RefusalCause(const migration::RefusedRow& row) {
    // The one-line wording is the one migration::RefusalWording gives for the row.
    return migration::RefusalWording::reason(row);
}

QString RefusalDetail(const migration::RefusedRow& row) {
    const QString reason = RefusalCause(row);
    // With no database message, the detail is just the reason.
    if (row.cause.isEmpty())
        return reason;
    return QCoreApplication::translate("RefusalText", "%1\n\nMessaggio del database:\n%2")
        .arg(reason, row.cause);
}
