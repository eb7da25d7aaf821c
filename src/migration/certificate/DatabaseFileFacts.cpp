// SPDX-License-Identifier: Apache-2.0

#include "migration/certificate/DatabaseFileFacts.h"

#include "crypto/FileSha256.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace migration {

namespace {
// Gives the functions below tr() under the "Certificate" context, so their phrases are translated
// with the rest of the certificate.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Certificate)
};
} // namespace

// Every early return leaves size at -1 and sha256 empty, with notRead saying why. A non-empty
// Server means the path names a file on that host, so no local read is tried.
DatabaseFileFacts databaseFileFacts(const db::Connection& connection) {
    DatabaseFileFacts facts;
    facts.host = connection.param(QStringLiteral("Server")).trimmed();
    facts.path = connection.param(QStringLiteral("Database")).trimmed();
    if (!facts.host.isEmpty()) {
        facts.notRead = Text::tr("not read: the file is on the server %1").arg(facts.host);
        return facts;
    }
    QFile file(facts.path);
    if (!QFileInfo(file).isFile()) {
        facts.notRead = Text::tr("not read: no such file");
        return facts;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        facts.notRead = Text::tr("not read: %1").arg(file.errorString());
        return facts;
    }
    // A failed read leaves the file's own errorString as the reason, in the same form as a failed
    // open.
    const std::optional<QByteArray> hash = fileSha256(file);
    if (!hash) {
        facts.notRead = Text::tr("not read: %1").arg(file.errorString());
        return facts;
    }
    facts.size = file.size();
    facts.sha256 = QString::fromLatin1(hash->toHex());
    // Stamped after hashing, since the engine may change the file again at its next opening.
    facts.hashed = QDateTime::currentDateTime();
    return facts;
}

void addIdentity(DatabaseFileFacts& facts, db::Connection& connection) {
    try {
        // A DbError leaves identity as it was default-built; the facts read above still stand.
        facts.identity = db::EngineDatabaseIdentity(connection);
    } catch (const db::DbError&) {
    }
}

} // namespace migration
