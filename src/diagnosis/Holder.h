// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QList>
#include <QString>

namespace diagnosis {

// A program that holds a database the run wanted: what the engine or this
// machine tells of it.
struct Holder {
    QString program;      // the program's file as given, a path or a name
    QString host;         // where it runs, when a server tells; empty: this machine
    qint64 pid = 0;       // 0: not known
    QString account = {}; // the account it runs as, when another one's

    // The program's name without folder or ".exe".
    QString name() const;
    // Another import of this program's (the window or qvimp).
    bool ours() const;
    // A Firebird server's process.
    bool server() const;
    // "qvimp, process 4021", "qvimp, process 4021, account anna" or
    // "quelvar on studio-2"; empty when nothing is known.
    QString text() const;
};

// The other processes of this machine that have the file open, as far as
// this account may see them (a server running as another account is not
// seen).
QList<Holder> localFileHolders(const QString& path);

// The imports of ours (the window, qvimp) and the Firebird servers that
// other accounts run on this machine: which files they hold is theirs to
// see, not ours.
QList<Holder> otherAccountsCandidates();

} // namespace diagnosis
