// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QList>
#include <QString>

namespace db {

class Connection;

// Another attachment of the connection's database with a writing
// transaction running, as the engine's monitoring tables tell it.
struct OtherWriter {
    QString process; // the client program's file, as the client sent it
    QString host;    // the client's machine, empty for an embedded one
    qint64 pid = 0;
};

// The other writers the connection's user may see (all of them for the
// administrator); none when the engine does not tell.
QList<OtherWriter> OtherWriters(Connection& connection);

} // namespace db
