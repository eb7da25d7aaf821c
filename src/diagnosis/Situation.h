// SPDX-License-Identifier: Apache-2.0

#pragma once

namespace diagnosis {

// The failures a technician meets in practices, each with its remedy.
enum class Situation {
    HeldByServer,     // a server on this machine holds the file the embedded engine wants
    HeldByImport,     // another import of ours on this machine holds it
    HeldByAccount,    // an import of ours under another account may hold it: it is not seen
    HeldByOther,      // a process not seen holds it, and no server runs here
    HeldByProgram,    // another program on this machine holds it with its own engine
    OlderStructure,   // an older engine made the file
    NewerStructure,   // a newer engine made the file
    NotWritable,      // the engine may read the file but not write it
    AccountRefused,   // the system refused the engine's account the file
    ServerCannotOpen, // a server could not open the file; it does not say why
    PathNotFull,      // a server was given a path without its folders: it reads it on its side
    FileMissing,      // no such file
    LockFolder,       // the engine cannot use its lock folder
    LoginRefused,     // wrong user or password
    NoServer,         // nothing answers at the host and port
    HostUnknown,      // the host name does not resolve
    TargetReadOnly,   // a read-only database given as the target
    DiskFull,         // a write found no room
};

} // namespace diagnosis
