// SPDX-License-Identifier: Apache-2.0

#include "diagnosis/Diagnosis.h"

#include "db/DbError.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>

namespace diagnosis {

namespace {

// Below this the disk counts as full: the engine writes whole pages, and a
// server's answer carries no system error number to tell.
constexpr qint64 nearlyFull = 1024 * 1024;

// Returns an empty string for a null entry or an index past its texts, so callers need no size
// check.
QString textAt(const db::StatusEntry* e, int i) {
    return e && i < e->texts.size() ? e->texts[i] : QString();
}

// The operation an I/O error names ("open", "lock", "write"...), a token
// of the engine's, not a worded text.
bool ioOperation(const db::DbError& error, const char* prefix) {
    // Matches on the start of the IoError entry's first text; with no such entry the result is
    // false.
    const db::StatusEntry* io = error.entry(db::Fault::IoError);
    return io && textAt(io, 0).startsWith(QLatin1String(prefix));
}

// The system error number the engine attached to any entry.
std::optional<int> systemError(const db::DbError& error) {
    // The first non-zero number in status order wins.
    for (const db::StatusEntry& e : error.status())
        if (e.systemError)
            return e.systemError;
    return std::nullopt;
}

// A host means the file was reached through a server.
bool through(const Diagnosis& d) {
    return !d.host.isEmpty();
}

// True with no host, or with a host that names this machine, so the file is one this process can
// look at itself.
bool localFile(const Diagnosis& d) {
    return !through(d) || isThisMachine(d.host);
}

// Starts from the opening facts when the error carries them; a missing file name is then taken
// from the first entry found in the order IoError (text 1), WrongOds (text 0), NoPrivilege (text
// 2), and a missing host from the Network entry's first text.
Diagnosis base(const db::DbError& error) {
    Diagnosis d;
    if (const std::optional<db::OpeningFacts>& o = error.opening()) {
        d.role = o->role;
        d.file = o->file;
        d.host = o->host;
        d.port = o->port;
        d.user = o->user;
        d.login = o->login;
    }
    if (d.file.isEmpty()) {
        if (const db::StatusEntry* io = error.entry(db::Fault::IoError))
            d.file = textAt(io, 1);
        else if (const db::StatusEntry* ods = error.entry(db::Fault::WrongOds))
            d.file = textAt(ods, 0);
        else if (const db::StatusEntry* priv = error.entry(db::Fault::NoPrivilege))
            d.file = textAt(priv, 2);
    }
    if (d.host.isEmpty())
        if (const db::StatusEntry* net = error.entry(db::Fault::Network))
            d.host = textAt(net, 0);
    return d;
}

// Tests the faults in a fixed order and returns at the first match, so an error carrying several
// faults gets the earliest situation; facts found along the way are written into d, and no match
// gives nullopt.
std::optional<Situation> situationOf(const db::DbError& error, Diagnosis& d) {
    if (error.is(db::Fault::AlreadyOpened)) {
        // Who holds it, when this account may see the process.
        if (!through(d)) {
            // The first holder that ours() accepts gives HeldByImport, and the first that is not a
            // server gives HeldByProgram; server holders are passed over, but d.holder keeps the
            // last one seen, which leads to HeldByServer.
            for (const Holder& h : localFileHolders(d.file)) {
                d.holder = h;
                if (h.ours())
                    return Situation::HeldByImport;
                if (!h.server())
                    return Situation::HeldByProgram;
            }
            // Another account's open files are hidden; its processes are not.
            if (!d.holder) {
                // Reached only when no holder of the file was seen at all.
                bool server = false;
                for (const Holder& h : otherAccountsCandidates()) {
                    if (h.ours())
                        d.otherAccounts.append(h);
                    server = server || h.server();
                }
                if (!d.otherAccounts.isEmpty())
                    return Situation::HeldByAccount;
                if (!server)
                    return Situation::HeldByOther;
            }
        }
        // Also the answer whenever the file is reached through a host, since its processes cannot
        // be looked at from here.
        return Situation::HeldByServer;
    }
    if (const db::StatusEntry* ods = error.entry(db::Fault::WrongOds);
        ods && ods->numbers.size() >= 4) {
        // Example: numbers 11, 2, 13, 0 give found 11.2 and supported 13.0; 11 < 13, so
        // OlderStructure. Equal versions count as newer.
        d.found = {int(ods->numbers[0]), int(ods->numbers[1])};
        d.supported = {int(ods->numbers[2]), int(ods->numbers[3])};
        const bool older =
            d.found.major < d.supported.major ||
            (d.found.major == d.supported.major && d.found.minor < d.supported.minor);
        return older ? Situation::OlderStructure : Situation::NewerStructure;
    }
    if (error.is(db::Fault::Login))
        return Situation::LoginRefused;
    if (error.is(db::Fault::Network)) {
        if (error.is(db::Fault::NetConnect))
            return Situation::NoServer;
        if (error.is(db::Fault::HostUnknown))
            return Situation::HostUnknown;
        // Other network faults are left undiagnosed.
        return std::nullopt;
    }
    if (error.is(db::Fault::ReadOnlyDatabase))
        return Situation::TargetReadOnly;
    // A refused system call that carries a free text names the folder in that text and the account
    // this process runs as.
    if (error.is(db::Fault::SystemCall) && error.is(db::Fault::FreeText) &&
        systemError(error) == EACCES) {
        d.lockFolder = textAt(error.entry(db::Fault::FreeText), 0);
        d.account = processAccount();
        return Situation::LockFolder;
    }
    const std::optional<int> errnum = systemError(error);
    if (const db::StatusEntry* priv = error.entry(db::Fault::NoPrivilege);
        priv && textAt(priv, 0) == QLatin1String("read-write"))
        return Situation::NotWritable;
    if (errnum == EROFS)
        return Situation::NotWritable;
    // A write failure is DiskFull on ENOSPC, or when no error number came and the file's volume
    // has less than nearlyFull bytes free; a negative bytesAvailable counts as unknown and is
    // ignored.
    if (ioOperation(error, "write") || error.is(db::Fault::IoWrite)) {
        if (errnum == ENOSPC)
            return Situation::DiskFull;
        if (!errnum && d.fileFacts && d.fileFacts->bytesAvailable >= 0 &&
            d.fileFacts->bytesAvailable < nearlyFull)
            return Situation::DiskFull;
        return std::nullopt;
    }
    if (ioOperation(error, "open") && error.is(db::Fault::IoOpen)) {
        // The server resolves it from its own folder, whatever this machine
        // holds under that name.
        if (through(d) && !isFullPath(d.file)) {
            // When the host is this machine and the name is a file here, its absolute path is
            // offered; either way a relative name sent to a host is PathNotFull.
            if (isThisMachine(d.host) && QFileInfo(d.file).isFile())
                d.localPath = QFileInfo(d.file).absoluteFilePath();
            return Situation::PathNotFull;
        }
        // Only a local refusal names this process's account; through a server the account is left
        // empty.
        if (errnum == EACCES || errnum == EPERM) {
            d.account = through(d) ? QString() : processAccount();
            return Situation::AccountRefused;
        }
        if (errnum == ENOENT)
            return Situation::FileMissing;
        // Any other error number leaves the case undiagnosed; with none, a local file that exists
        // reads as a refused account and a missing one as FileMissing, and otherwise the server
        // cannot open it.
        if (errnum)
            return std::nullopt;
        // A server sends only its words for the system's error; what this
        // machine sees of the file tells the rest.
        if (localFile(d) && d.fileFacts)
            return d.fileFacts->exists ? Situation::AccountRefused : Situation::FileMissing;
        return Situation::ServerCannotOpen;
    }
    return std::nullopt;
}

} // namespace

// Only the part before the first "/" counts, in lower case, so "LocalHost/3050" is this machine;
// any other name, this machine's own host name included, is not.
bool isThisMachine(const QString& host) {
    const QString name = host.section(QLatin1Char('/'), 0, 0).trimmed().toLower();
    return name == QLatin1String("localhost") || name == QLatin1String("127.0.0.1") ||
           name == QLatin1String("::1");
}

// A path beginning with "/", a drive letter followed by a slash or backslash, or two backslashes
// counts as full; "data/x.fdb" does not.
bool isFullPath(const QString& path) {
    static const QRegularExpression full(QStringLiteral("^(/|[A-Za-z]:[\\\\/]|\\\\\\\\)"));
    return full.match(path).hasMatch();
}

// Returns nullopt for an error with no status entries or one that no situation matches. File facts
// are gathered before situationOf reads them, and only for files this machine can see: with no
// host, or a local host with a full path.
std::optional<Diagnosis> diagnose(const db::DbError& error) {
    if (error.status().empty())
        return std::nullopt;
    Diagnosis d = base(error);
    if (localFile(d) && (!through(d) || isFullPath(d.file)))
        d.fileFacts = localFileFacts(d.file);
    const std::optional<Situation> situation = situationOf(error, d);
    if (!situation)
        return std::nullopt;
    d.situation = *situation;
    return d;
}

} // namespace diagnosis
