// SPDX-License-Identifier: Apache-2.0

#include "db/Identifier.h"

namespace db {

// Wraps a name in double quotes, doubling any inside it: a"b becomes "a""b".
QString quotedIdentifier(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace db
