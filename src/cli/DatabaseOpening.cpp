// SPDX-License-Identifier: Apache-2.0

#include "cli/DatabaseOpening.h"

#include "addressing/DbParams.h"
#include "cli/SummaryPrinter.h"
#include "common/SameFile.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "diagnosis/DiagnosisText.h"

#include <QCoreApplication>
#include <QFileInfo>

// A local database (empty host) is only quoted; a remote one is named together with its host, in a
// translatable sentence.
QString databaseName(const QString& host, const QString& file) {
    return host.isEmpty()
               ? QStringLiteral("\"%1\"").arg(file)
               : QCoreApplication::translate("DatabaseOpening", "\"%1\" on %2").arg(file, host);
}

namespace {

using diagnosis::isThisMachine;

// The database file as a path of this machine; empty when it lies on another.
QString localDatabasePath(const QString& host, const QString& file) {
    // An empty host, or one that is this machine, counts as local; any other host has no local
    // path, so it gives empty.
    if (!host.isEmpty() && !isThisMachine(host))
        return {};
    // Reads the path from the parameter text that BuildDbParams makes: whatever follows
    // "Database=", up to the next carriage return.
    const QString params = BuildDbParams(QString(), file, 0, 0, QString());
    return params.section(QStringLiteral("Database="), 1).section('\r', 0, 0);
}

} // namespace

bool sameDatabase(const ImportOptions& o) {
    // Different hosts always count as different databases, and two remote names are compared as
    // plain text.
    if (o.sourceHost != o.targetHost)
        return false;
    if (!o.sourceHost.isEmpty())
        return o.sourceFile == o.targetFile;
    // Existing local files are compared by canonical path, which resolves links; otherwise they
    // are compared by absolute path, so "a.fdb" and "./a.fdb" still match.
    const auto local = [](const QString& file) {
        const QFileInfo info(localDatabasePath(QString(), file));
        return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    };
    return local(o.sourceFile) == local(o.targetFile);
}

bool reportIsADatabase(const ImportOptions& o) {
    // A remote database gives an empty path and is skipped; the report is matched against each
    // local one with IsSameFile.
    for (const QString& database : {localDatabasePath(o.sourceHost, o.sourceFile),
                                    localDatabasePath(o.targetHost, o.targetFile)})
        if (!database.isEmpty() && IsSameFile(o.reportFile, database))
            return true;
    return false;
}

bool connectDatabase(db::Connection& connection, const char* role, const QString& host,
                     const QString& file, QString* error) {
    // Only a db::DbError is caught; the message names the translated role, the database and the
    // engine's text on one line.
    try {
        connection.connect();
        return true;
    } catch (const db::DbError& e) {
        *error = QCoreApplication::translate("DatabaseOpening", "cannot open the %1 %2: %3")
                     .arg(QCoreApplication::translate("DatabaseRole", role),
                          databaseName(host, file), oneLine(e.message()));
        // The engine's text stays on the error line; what it means and what
        // to do follow it.
        const QString explained =
            diagnosis::DiagnosisText::explain(e, diagnosis::Door::CommandLine);
        if (!explained.isEmpty())
            *error += QLatin1Char('\n') + explained;
        return false;
    }
}

QString explainFailure(const db::DbError& error) {
    return diagnosis::DiagnosisText::explain(error, diagnosis::Door::CommandLine);
}

QString readOnlyTargetText(const QString& file) {
    diagnosis::Diagnosis d;
    d.situation = diagnosis::Situation::TargetReadOnly;
    d.role = db::DatabaseRole::Target;
    d.file = file;
    const diagnosis::Explanation e =
        diagnosis::DiagnosisText::explain(d, diagnosis::Door::CommandLine);
    // The refusal and its remedy, one line each, worded for the command line.
    return e.what + QLatin1Char('\n') + e.remedy;
}
