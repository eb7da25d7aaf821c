// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/LoginOrigin.h"
#include "db/OpeningFacts.h"
#include "diagnosis/FileFacts.h"
#include "diagnosis/Holder.h"
#include "diagnosis/Situation.h"

#include <QString>
#include <optional>

namespace db {
class DbError;
}

namespace diagnosis {

// An on-disk structure version, as the engine counts them.
struct StructureVersion {
    int major = 0;
    int minor = 0;
};

// A failure told from the engine's codes and arguments and the facts of the
// opening, with what this machine tells of the file: the data a front door
// words, in its own language, with its remedy.
struct Diagnosis {
    Situation situation = Situation::ServerCannotOpen;
    db::DatabaseRole role = db::DatabaseRole::Unknown;
    QString file;
    QString host; // empty: the embedded engine
    int port = 0; // 0: the usual one
    QString user;
    db::LoginOrigin login;
    StructureVersion found;     // OlderStructure, NewerStructure
    StructureVersion supported; // the same
    QString account;            // the account refused (this process's, when the engine is ours)
    QString lockFolder;
    std::optional<FileFacts> fileFacts; // when the file is on this machine
    // PathNotFull: the full path of the file this machine finds under the
    // name, when the server runs here and there is one.
    QString localPath;
    std::optional<Holder> holder; // HeldByServer, HeldByImport, HeldByProgram: when seen
    // HeldByAccount: this program's processes under other accounts, one of
    // which may hold the file.
    QList<Holder> otherAccounts;
};

// The usual port of a Firebird server.
constexpr int usualPort = 3050;

// Whether a server at the host runs on this machine, so that its paths are
// this machine's paths.
bool isThisMachine(const QString& host);

// Whether a path names its folders from the root (/dati, C:\dati, \\server):
// only such a path means the same file to a server as to this machine.
bool isFullPath(const QString& path);

// The situation behind the error, or nullopt when it is none of those
// known: the engine's own text then says it alone.
std::optional<Diagnosis> diagnose(const db::DbError& error);

} // namespace diagnosis
