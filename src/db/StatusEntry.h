// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {

// One error code of the engine's status vector with the arguments that
// followed it, so that a caller can tell what failed on what without
// reading the worded text.
struct StatusEntry {
    std::int64_t code = 0;
    QStringList texts;                 // names, files, operations, in order
    std::vector<std::int64_t> numbers; // limits, versions, in order
    // The system's error number, when the engine passes it. Through a server
    // only the server's words for it arrive (systemText).
    std::optional<int> systemError;
    QString systemText;
};

} // namespace db
