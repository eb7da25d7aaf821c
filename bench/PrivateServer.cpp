// SPDX-License-Identifier: Apache-2.0

#include "PrivateServer.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <stdexcept>
#include <unistd.h>

namespace {

const char* const Password = "qvbench-pw";
const char* const SystemFolder = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
const char* const SystemSecurity = "/var/lib/firebird/3.0/system/security3.fdb";

void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void copyFile(const QString& from, const QString& to) {
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString());
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

int freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no free loopback port");
    return probe.serverPort();
}

bool answers(int port) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    return s.waitForConnected(200);
}

} // namespace

// Builds the private server in a fixed order: the folders and copied files first, then the port,
// the configuration that names it, the password set through the embedded engine, and only then the
// server process, since the server holds the user database once it runs. Any failed step throws,
// and root_ then removes the folder with whatever it holds.
PrivateServer::PrivateServer() {
    if (!root_.isValid())
        throw std::runtime_error("cannot make a folder for the private server");
    const QDir root(root_.path());
    // The lock folder is what FIREBIRD_LOCK points at below; the intl folder receives the
    // character-set module and its configuration.
    for (const char* sub : {"intl", "lock", "data"})
        root.mkpath(QLatin1String(sub));
    const QString intl = QLatin1String(SystemFolder) + QStringLiteral("/intl/");
    // QFile::copy refuses an existing destination, so these copies depend on root_ being a fresh
    // folder.
    copyFile(intl + QStringLiteral("libfbintl.so"),
             root.filePath(QStringLiteral("intl/libfbintl.so")));
    copyFile(intl + QStringLiteral("fbintl.conf"),
             root.filePath(QStringLiteral("intl/fbintl.conf")));
    copyFile(QLatin1String(SystemFolder) + QStringLiteral("/plugins.conf"),
             root.filePath(QStringLiteral("plugins.conf")));
    const QString security = root.filePath(QStringLiteral("security3.fdb"));
    // The user database is a copy, so the password change below touches only this file.
    copyFile(QLatin1String(SystemSecurity), security);

    // The port is chosen before firebird.conf is written because both RemoteServicePort and
    // IpcName carry it, which keeps the shared-memory name apart from other servers using another
    // port.
    port_ = freePort();
    writeFile(root.filePath(QStringLiteral("firebird.conf")),
              QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                             "ServerMode = Super\nIpcName = qvbench_fb_%1\n"
                             "SecurityDatabase = %2\nWireCrypt = Disabled\n")
                  .arg(port_)
                  .arg(security)
                  .toLocal8Bit());
    // Maps the security.db alias to the copied user database and refuses remote attachments to it.
    writeFile(root.filePath(QStringLiteral("databases.conf")),
              QStringLiteral("security.db = %1\n{\n\tRemoteAccess = false\n}\n")
                  .arg(security)
                  .toLocal8Bit());
    // The same password is written here for clients and into the user database below; the two must
    // stay equal or clients are refused.
    writeFile(passwordFile(), QByteArray(Password) + '\n');

    // FIREBIRD makes both isql and the server read the configuration, modules and user database in
    // root rather than the system's.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root.filePath(QStringLiteral("lock")));

    // The password goes into the private user database through the embedded
    // engine, before the server holds the file.
    QProcess isql;
    isql.setProcessEnvironment(env);
    // Giving isql a file path rather than host and port opens the copy with the embedded engine,
    // so no server is needed yet.
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), security});
    isql.write(QByteArray("create or alter user SYSDBA password '") + Password +
               "' using plugin Srp;\ncommit;\n");
    isql.closeWriteChannel();
    // Waits at most 60 seconds; a timeout or a nonzero exit throws with whatever isql printed.
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0)
        throw std::runtime_error("cannot set the private server's password: " +
                                 isql.readAll().toStdString());

    server_.setProcessEnvironment(env);
    server_.setStandardOutputFile(root.filePath(QStringLiteral("server.log")));
    // Standard error is opened with Append so it does not truncate the log that standard output
    // just opened.
    server_.setStandardErrorFile(root.filePath(QStringLiteral("server.log")), QIODevice::Append);
    server_.start(QStringLiteral("/usr/sbin/firebird"), {});
    if (!server_.waitForStarted(10000))
        throw std::runtime_error("cannot start /usr/sbin/firebird");
    // Polls up to 300 times, sleeping 100 ms and trying a 200 ms connect each time, so a server
    // that never listens is given up after roughly 30 to 90 seconds.
    for (int i = 0; i < 300 && !answers(port_); ++i)
        QThread::msleep(100);
    if (!answers(port_))
        throw std::runtime_error("the private Firebird server does not answer");
}

// Asks the server to stop first and waits 10 seconds; only a server still running then is killed,
// with 5 more seconds to exit.
PrivateServer::~PrivateServer() {
    server_.terminate();
    if (!server_.waitForFinished(10000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

// The command name may hold spaces or ')', so fields are counted from the last ')'; skipping ") "
// makes index 0 the state field, so indexes 11 and 12 are utime and stime. An unreadable or short
// line gives 0. Ticks become seconds through the clock rate, e.g. 250 ticks at 100 per second give
// 2.5 seconds.
double PrivateServer::cpuSeconds() const {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(server_.processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // Fields after the command name, which ends with the last ')'.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    const double ticks = fields[11].toDouble() + fields[12].toDouble(); // utime, stime
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

QString PrivateServer::passwordFile() const {
    return QDir(root_.path()).filePath(QStringLiteral("password.txt"));
}
