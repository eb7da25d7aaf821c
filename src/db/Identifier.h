// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

namespace db {

// A name as a statement must spell it to mean exactly that name: in double
// quotes, its own quotes doubled.
QString quotedIdentifier(const QString& name);

} // namespace db
