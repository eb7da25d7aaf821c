// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QStringList>

namespace db {

class Connection;

// The database's own domains (not the system's, nor the ones the engine
// makes for each column), by name as stored, in order.
QStringList userDomains(Connection& connection);

} // namespace db
