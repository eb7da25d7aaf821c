// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A Firebird server of our own on a loopback port: its own configuration,
// lock folder, user database (a copy of the system's, whose administrator
// password we set) and the character-set module, so that WIN1252 databases
// open. The system's server and files are left alone. Stops when destroyed.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    int port() const { return port_; }
    QString user() const { return QStringLiteral("SYSDBA"); }
    // A file holding the administrator's password on its first line.
    QString passwordFile() const;
    // Processor seconds the server has used so far, its threads included.
    double cpuSeconds() const;

private:
    QTemporaryDir root_;
    QProcess server_;
    int port_ = 0;
};
