// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/RefusedRow.h"

#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <vector>

namespace migration {

// A refused row's cause in plain words, in the language of the installed
// translation: "COGNOME: 46 characters, the column holds 30".
class RefusalWording {
    Q_DECLARE_TR_FUNCTIONS(RefusalWording)

public:
    static QString reason(const RefusedRow& row);
    // The database's message on one line, without the lines whose codes
    // only say what kind of error it is. codes: the message's status codes,
    // in the engine's order.
    static QString serverLine(const QString& message, const std::vector<std::int64_t>& codes);
};

} // namespace migration
