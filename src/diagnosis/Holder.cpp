// SPDX-License-Identifier: Apache-2.0

#include "diagnosis/Holder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace diagnosis {

// Cuts the folders at either separator and drops a trailing ".exe" in any case. For example,
// "C:\Prog\QVImpKardelo.EXE" gives "QVImpKardelo".
QString Holder::name() const {
    QString n = program.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1).trimmed();
    if (n.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        n.chop(4);
    return n;
}

bool Holder::ours() const {
    const QString n = name();
    return n.compare(QLatin1String("qvimp"), Qt::CaseInsensitive) == 0 ||
           n.compare(QLatin1String("QVImpKardelo"), Qt::CaseInsensitive) == 0;
}

// Matched on the lowercased name: "firebird" exactly, or any name that begins with "fb".
bool Holder::server() const {
    const QString n = name().toLower();
    return n == QLatin1String("firebird") || n.startsWith(QLatin1String("fb"));
}

// Uses the most it knows, in order: host, then pid with account, then pid alone, then the bare
// name. An empty name gives an empty text whatever else is known.
QString Holder::text() const {
    const QString n = name();
    if (n.isEmpty())
        return {};
    if (!host.isEmpty())
        return QCoreApplication::translate("Holder", "%1 on %2").arg(n, host);
    if (pid > 0 && !account.isEmpty())
        return QCoreApplication::translate("Holder", "%1, process %2, account %3")
            .arg(n)
            .arg(pid)
            .arg(account);
    if (pid > 0)
        return QCoreApplication::translate("Holder", "%1, process %2").arg(n).arg(pid);
    return n;
}

// Scans /proc for processes whose descriptor links point at the file's canonical path. A path that
// does not resolve gives an empty canonical path and thus an empty list.
QList<Holder> localFileHolders(const QString& path) {
    QList<Holder> holders;
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        return holders;
    const qint64 self = ::getpid();
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        // Skips non-numeric entries and this process itself, which may have the file open too.
        if (!number || pid == self)
            continue;
        // Another account's descriptors are not listed: that process is not seen.
        const QDir fds(proc.filePath(entry + QStringLiteral("/fd")));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
            // Compares resolved targets, so the same file named through a symlink or a relative
            // path still matches.
            if (QFileInfo(fds.filePath(fd)).symLinkTarget() != file)
                continue;
            Holder h;
            h.pid = pid;
            h.program = QFileInfo(proc.filePath(entry + QStringLiteral("/exe"))).symLinkTarget();
            // An exe link this account cannot read leaves the program empty, so the name falls
            // back to /proc/PID/comm.
            if (h.program.isEmpty()) {
                QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
                if (comm.open(QIODevice::ReadOnly))
                    h.program = QString::fromLocal8Bit(comm.readAll()).trimmed();
            }
            holders.append(h);
            // Each process is listed once, even when it has several descriptors on the file.
            break;
        }
    }
    return holders;
}

// Lists processes whose /proc entry is owned by an account other than this process's effective
// one. Only their name can be read, so a match means a process might hold the file, not that it
// does.
QList<Holder> otherAccountsCandidates() {
    QList<Holder> candidates;
    const uint self = ::geteuid();
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QFileInfo process(proc.filePath(entry));
        if (process.ownerId() == self)
            continue;
        // Every account may read a process's name, not its open files.
        QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        Holder h;
        h.pid = pid;
        h.program = QString::fromLocal8Bit(comm.readAll()).trimmed();
        // Falls back to the numeric owner id when the account has no name.
        h.account = process.owner();
        if (h.account.isEmpty())
            h.account = QString::number(process.ownerId());
        // Keeps only imports of ours and Firebird servers; other programs of other accounts are
        // dropped.
        if (h.ours() || h.server())
            candidates.append(h);
    }
    return candidates;
}

} // namespace diagnosis
