// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QDateTime>
#include <QString>

namespace db {

class Connection;

// What the engine records of a database's own identity: the GUID of its
// header where the engine shows one (Firebird 4 on), and when it was
// created. Empty where the engine does not say.
struct DatabaseIdentity {
    QString guid;
    QDateTime created;
};

DatabaseIdentity EngineDatabaseIdentity(Connection& connection);

} // namespace db
