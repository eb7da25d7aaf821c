// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qvtest {

// A new embedded database of SQL dialect 1, as older practice files are
// (its NUMERIC(15,2) is a DOUBLE PRECISION), in a folder of its own that
// goes away with the object. The engine takes such a database's DDL only in
// dialect 1, so run() sends statements in that dialect; the program opens it
// by params() as any other.
class Dialect1Firebird {
public:
    Dialect1Firebird();

    QString path() const { return path_; }
    QString params() const;
    // Each statement in dialect 1, each committed.
    void run(const QStringList& statements);

private:
    QTemporaryDir dir_;
    QString path_;
};

} // namespace qvtest
