// SPDX-License-Identifier: Apache-2.0

#include "diagnosis/DiagnosisText.h"

#include "common/AppLocations.h"
#include "db/DbError.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace diagnosis {

namespace {

using Role = db::DatabaseRole;
using Origin = db::LoginOrigin::Kind;

// The command-line option a remedy names for the database's role; with the role unknown both
// options are given as one text, "--source-host / --target-host".
QString hostOption(Role role) {
    switch (role) {
    case Role::Source:
        return QStringLiteral("--source-host");
    case Role::Target:
        return QStringLiteral("--target-host");
    case Role::Unknown:
        break;
    }
    return QStringLiteral("--source-host / --target-host");
}

// Whether the database was reached through a server: an empty host means the embedded engine
// opened it, so the operator's own account did the reading and writing.
bool through(const Diagnosis& d) {
    return !d.host.isEmpty();
}

// The server as a remedy writes it: host "studio" with port 3051 gives "studio/3051", while port 0
// gives "studio" alone, since the server then listens on the usual port.
QString server(const Diagnosis& d) {
    return d.port > 0 ? QStringLiteral("%1/%2").arg(d.host).arg(d.port) : d.host;
}

} // namespace

// Chooses whom to name: the first holder with a text, replaced only by a later holder with a text
// that is ours. For example, holders "fbserver, process 10" then "qvimp, process 4021" name the
// qvimp import, so an import of ours always wins over any other program.
QString DiagnosisText::busyTarget(const QList<Holder>& holders, const QString& target) {
    const Holder* known = nullptr;
    for (const Holder& h : holders)
        if (!h.text().isEmpty() && (!known || h.ours()))
            known = &h;
    // The holder is an import of ours, so the remedy is to wait for it rather than to close a
    // program.
    if (known && known->ours())
        return tr("another import (%1) is writing into the %2 and has not committed yet; nothing "
                  "was written. Run again when that import has ended")
            .arg(known->text(), target);
    // A named program that is not ours: most likely the target product, so the remedy is to save
    // or close it.
    if (known)
        return tr("another program (%1) is writing into the %2 and has not committed yet (the "
                  "target product with a patient open, say); nothing was written. Run again when "
                  "it has saved or been closed")
            .arg(known->text(), target);
    // No holder has a text, either because the list is empty or because every name was empty, so
    // the sentence guesses at both kinds of writer.
    return tr("another program is writing into the %1 and has not committed yet: another "
              "import, or the target product with a patient open; nothing was written. Run "
              "again when it has ended or been closed")
        .arg(target);
}

// Builds the two sentences from the situation alone. The facts of the file, the host, the versions
// or the login origin are filled in where the situation has them. Remedies name the window's
// "Remoto" choice when the door is the window, and otherwise the command-line option for the
// database's role.
Explanation DiagnosisText::explain(const Diagnosis& d, Door door) {
    const bool window = door == Door::Window;
    const QString option = hostOption(d.role);
    // Who owns the file and how it may be used, when it is on this machine.
    QString facts;
    // A read-only medium takes precedence over owner and mode, and it is checked even when only
    // the folder's facts are known. Owner, group and mode are named only when the file exists.
    // Without file facts the sentence stays empty.
    if (d.fileFacts && d.fileFacts->readOnlyMedium)
        facts =
            tr("It lies on a file system mounted read-only (%1).").arg(d.fileFacts->storageRoot);
    else if (d.fileFacts && d.fileFacts->exists)
        facts = tr("The file belongs to %1 (group %2) and has mode %3.")
                    .arg(d.fileFacts->owner, d.fileFacts->group, modeText(d.fileFacts->mode));
    // Appends the facts sentence after a space when there is one. Only NotWritable and
    // AccountRefused use it, since only they turn on who may write the file.
    const auto withFacts = [&](const QString& what) {
        return facts.isEmpty() ? what : what + QLatin1Char(' ') + facts;
    };
    // The on-disk structure as "major.minor", for example 11 and 2 give "11.2". These are set only
    // for OlderStructure and NewerStructure; other situations leave them at "0.0" and never print
    // them.
    const QString found = QStringLiteral("%1.%2").arg(d.found.major).arg(d.found.minor);
    const QString supported = QStringLiteral("%1.%2").arg(d.supported.major).arg(d.supported.minor);

    switch (d.situation) {
    case Situation::HeldByServer:
        // The server reads the path from its own folder: only the full one
        // names this file there.
        return {tr("The file \"%1\" is held by a Firebird server running on this machine: the "
                   "engine inside this program cannot open it at the same time.")
                    .arg(d.file),
                window ? tr("Open it through that server: choose \"Remoto\" with the server "
                            "localhost and the file's full path, %1.")
                             .arg(QFileInfo(d.file).absoluteFilePath())
                       : tr("Open it through that server: give %1 localhost and the file's full "
                            "path, %2.")
                             .arg(option, QFileInfo(d.file).absoluteFilePath())};
    // The holder's text names the other import, for example "qvimp, process 4021".
    case Situation::HeldByImport:
        return {tr("The file \"%1\" is open in another import on this machine (%2): the engine "
                   "inside this program cannot open it at the same time.")
                    .arg(d.file, d.holder ? d.holder->text() : QString()),
                tr("Wait for that import to end, then run again.")};
    // Lists the other accounts' processes, joined by "; ", for example "qvimp, process 4021,
    // account anna; fbserver, process 88, account firebird". Which of them holds the file cannot
    // be seen, so the remedy waits on the import or window of the other account.
    case Situation::HeldByAccount: {
        QStringList others;
        for (const Holder& h : d.otherAccounts)
            others << h.text();
        return {tr("The file \"%1\" is in use by another program or another account on this "
                   "machine: the engine inside this program cannot open it at the same time. "
                   "Other accounts run this program (%2); which files they hold only they may "
                   "see.")
                    .arg(d.file, others.join(QStringLiteral("; "))),
                tr("Wait until the other account's import has ended, or its window has closed "
                   "the file, then run again.")};
    }
    // No holder is known here, so the remedy names the likely programs instead of one.
    case Situation::HeldByOther:
        return {tr("The file \"%1\" is in use by another program or another account on this "
                   "machine, whose engine keeps it to itself: the engine inside this program "
                   "cannot open it at the same time.")
                    .arg(d.file),
                tr("Close the program that has it open (the target product, or this program "
                   "under another account), then run again.")};
    // The holder's text names the program that has its own engine on the file.
    case Situation::HeldByProgram:
        return {tr("The file \"%1\" is open in another program on this machine (%2), whose own "
                   "engine keeps it to itself.")
                    .arg(d.file, d.holder ? d.holder->text() : QString()),
                tr("Close that program, then run again.")};
    // The command-line remedy leaves HOST for the operator to fill in. The window's remedy points
    // at its "Remoto" choice instead.
    case Situation::OlderStructure:
        return {tr("The file \"%1\" was made by an older Firebird version (on-disk structure %2; "
                   "this engine reads %3).")
                    .arg(d.file, found, supported),
                window ? tr("Convert a copy: back it up with the gbak of the version that made it "
                            "(gbak -b FILE copy.fbk), restore the backup with this machine's gbak "
                            "(gbak -c copy.fbk new.fdb) and open the new file. Or read it through "
                            "the practice's own server, which runs that version: choose "
                            "\"Remoto\" with that server's host.")
                       : tr("Convert a copy: back it up with the gbak of the version that made it "
                            "(gbak -b FILE copy.fbk), restore the backup with this machine's gbak "
                            "(gbak -c copy.fbk new.fdb) and open the new file. Or read it through "
                            "the practice's own server, which runs that version: give %1 HOST.")
                             .arg(option)};
    // A newer structure cannot be converted down here, so the only remedy is the server that made
    // the file.
    case Situation::NewerStructure:
        return {tr("The file \"%1\" was made by a newer Firebird version (on-disk structure %2; "
                   "this engine reads up to %3).")
                    .arg(d.file, found, supported),
                window ? tr("Read it through the server that made it: choose \"Remoto\" with "
                            "that server's host.")
                       : tr("Read it through the server that made it: give %1 HOST.").arg(option)};
    // Through a server the write permission belongs to the server's account; through the embedded
    // engine it belongs to the operator. The two remedies differ accordingly.
    case Situation::NotWritable:
        // Through a server it is the server's account that writes, not the
        // operator's.
        if (through(d))
            return {withFacts(tr("The Firebird server %1 may not write the file \"%2\": it "
                                 "opens every database for writing, also one it only reads.")
                                  .arg(server(d), d.file)),
                    tr("The account the server runs as (often \"firebird\") needs write "
                       "permission on the file, not yours: give it that (chown firebird \"%1\", "
                       "or chmod a+w \"%1\"), or put a writable copy in a folder of the "
                       "server's and give that path.")
                        .arg(d.file)};
        // A copy keeps the mode of its original.
        return {withFacts(tr("The engine may not write the file \"%1\": it opens every database "
                             "for writing, also one it only reads.")
                              .arg(d.file)),
                tr("Copy the file into a folder you may write, make the copy writable (chmod u+w "
                   "COPY, or untick \"Read-only\" in its properties) and open the copy. A copy "
                   "made a read-only database (gfix -mode read_only COPY) opens without being "
                   "written, also from a read-only medium.")};
    // The account is named when it is known. Without it, the refused account is taken to be the
    // server's and is described rather than named.
    case Situation::AccountRefused:
        if (!d.account.isEmpty())
            return {withFacts(tr("The system refused the account %1 access to the file \"%2\".")
                                  .arg(d.account, d.file)),
                    tr("Give the account %1 read and write permission on the file and access to "
                       "its folders, or open a copy of the file in a folder of that account.")
                        .arg(d.account)};
        return {withFacts(tr("The system refused the account the Firebird server runs as access "
                             "to the file \"%1\".")
                              .arg(d.file)),
                tr("Give that account (often \"firebird\") read and write permission on the file "
                   "and access to its folders, or put a copy in a folder of the server's.")};
    // The file's full path is offered only when this machine found one under the name; otherwise
    // the remedy asks for the path on the server's side.
    case Situation::PathNotFull:
        return {tr("The server %1 looks for \"%2\" on its own side, from its own folder: a path "
                   "without its folders does not name the file this machine sees.")
                    .arg(server(d), d.file),
                !d.localPath.isEmpty() ? tr("Give the file's full path, %1.").arg(d.localPath)
                                       : tr("Give the file's full path on the server's machine.")};
    // The situation a Diagnosis starts with: the server gave no reason, so the remedy checks both
    // the path and the permissions.
    case Situation::ServerCannotOpen:
        return {tr("The server %1 could not open the file \"%2\".").arg(server(d), d.file),
                tr("Check that the path is the file's path on the server's machine, and that the "
                   "account the server runs as may read and write the file.")};
    // A bare name is resolved in the database folder of the current AppLocations, so the remedy
    // names that folder.
    case Situation::FileMissing:
        // The folder this copy really uses: beside it, or the user's own.
        return {tr("There is no file \"%1\".").arg(d.file),
                tr("Check the folder and the name; a name without a folder is looked for in the "
                   "folder \"%1\".")
                    .arg(AppLocations::Current().DatabaseFolder())};
    // The account is the one whose engine was refused the folder. The remedy describes the private
    // per-account folder used when FIREBIRD_LOCK is unset.
    case Situation::LockFolder:
        return {tr("The engine may not use its lock folder \"%1\".").arg(d.lockFolder),
                tr("Give the account %1 write permission on that folder, or leave the "
                   "environment variable FIREBIRD_LOCK unset: each account's engine then uses a "
                   "private folder of its own (QVImpKardelo/firebird-lock in XDG_RUNTIME_DIR, "
                   "else qvimpkardelo-UID in the temporary folder).")
                    .arg(d.account)};
    // An empty user is shown as SYSDBA. The remedy points at where the password came from, never
    // at the password itself.
    case Situation::LoginRefused: {
        const QString what = tr("The server refused the user %1 with the password given.")
                                 .arg(d.user.isEmpty() ? QStringLiteral("SYSDBA") : d.user);
        // Each origin names the place where the password must be corrected; the path comes from
        // the login origin.
        switch (d.login.kind) {
        case Origin::ConfigIni:
            return {what, tr("The password came from %1 (section Database, key pwd): correct it "
                             "there.")
                              .arg(d.login.path)};
        case Origin::PasswordFile:
            return {what, tr("The password came from the first line of %1 (--password-file): "
                             "correct it there.")
                              .arg(d.login.path)};
        // Only the window can take a typed password, so the command line offers --password-file
        // instead.
        case Origin::BuiltInDefault:
            return {what, window ? tr("No password is set, so the built-in default was used: "
                                      "type the server's password, or set it in %1 (section "
                                      "Database, key pwd).")
                                       .arg(d.login.path)
                                 : tr("No password is set, so the built-in default was used: set "
                                      "the server's password in %1 (section Database, key pwd) "
                                      "or give --password-file.")
                                       .arg(d.login.path)};
        case Origin::Typed:
            return {what, tr("The password was typed in the window: check it and the user.")};
        // An unknown origin falls through to the general remedy below the switch.
        case Origin::Unknown:
            break;
        }
        return {what, tr("Check the user and the password.")};
    }
    // A port of 0 is reported as the usual one: host "studio" gives "at studio on the usual port
    // 3050".
    case Situation::NoServer:
        return {d.port > 0
                    ? tr("No Firebird server answers at %1, port %2.").arg(d.host).arg(d.port)
                    : tr("No Firebird server answers at %1 on the usual port %2.")
                          .arg(d.host)
                          .arg(usualPort),
                tr("Check that the server runs on that machine and listens on that port, and that "
                   "no firewall blocks it. A server on another port than the usual %1 is written "
                   "host/port.")
                    .arg(usualPort)};
    case Situation::HostUnknown:
        return {tr("The host name %1 is not known on this network.").arg(d.host),
                tr("Check its spelling, or give the server's address instead.")};
    // The gfix command in the remedy is given the file's path in quotes.
    case Situation::TargetReadOnly:
        return {tr("The target \"%1\" is a read-only database: nothing was written.").arg(d.file),
                tr("Open a writable target, or make this one writable: gfix -mode read_write "
                   "\"%1\".")
                    .arg(d.file)};
    // An available size of -1 means the size is unknown, so the first sentence omits it. A known
    // size is formatted in the current locale's units.
    case Situation::DiskFull: {
        const bool known = d.fileFacts && d.fileFacts->bytesAvailable >= 0;
        return {known ? tr("The disk that holds \"%1\" is full: %2 left.")
                            .arg(d.file, QLocale().formattedDataSize(d.fileFacts->bytesAvailable))
                      : tr("The disk that holds \"%1\" is full.").arg(d.file),
                tr("Free space on that disk, or move the file to a disk with more room, and run "
                   "again.")};
    }
    }
    // Reached only for a value outside the enum's cases; it gives an empty what and remedy.
    return {};
}

// Returns an empty string when diagnose() finds no known situation, so the caller falls back to
// the engine's own text.
QString DiagnosisText::explain(const db::DbError& error, Door door) {
    const std::optional<Diagnosis> d = diagnose(error);
    if (!d)
        return {};
    const Explanation e = explain(*d, door);
    // The remedy goes on the second line, after the what.
    return e.what + QLatin1Char('\n') + e.remedy;
}

} // namespace diagnosis
