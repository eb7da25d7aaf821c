#include "cli/DatabaseOpening.h"

#include "addressing/DbParams.h"
#include "cli/SummaryPrinter.h"
#include "common/SameFile.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QFileInfo>

QString databaseName(const QString& host, const QString& file) {
    return host.isEmpty() ? QStringLiteral("\"%1\"").arg(file)
                          : QStringLiteral("\"%1\" on %2").arg(file, host);
}

namespace {

// Hosts whose database paths are paths of this machine.
bool isThisMachine(const QString& host) {
    const QString name = host.section(QLatin1Char('/'), 0, 0).toLower();
    return name == QLatin1String("localhost") || name == QLatin1String("127.0.0.1") ||
           name == QLatin1String("::1");
}

// The database file as a path of this machine; empty when it lies on another.
QString localDatabasePath(const QString& host, const QString& file) {
    if (!host.isEmpty() && !isThisMachine(host))
        return {};
    const QString params = BuildDbParams(QString(), file, 0, 0, QString());
    return params.section(QStringLiteral("Database="), 1).section('\r', 0, 0);
}

} // namespace

bool sameDatabase(const ImportOptions& o) {
    if (o.sourceHost != o.targetHost)
        return false;
    if (!o.sourceHost.isEmpty())
        return o.sourceFile == o.targetFile;
    const auto local = [](const QString& file) {
        const QFileInfo info(localDatabasePath(QString(), file));
        return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    };
    return local(o.sourceFile) == local(o.targetFile);
}

bool reportIsADatabase(const ImportOptions& o) {
    for (const QString& database : {localDatabasePath(o.sourceHost, o.sourceFile),
                                    localDatabasePath(o.targetHost, o.targetFile)})
        if (!database.isEmpty() && IsSameFile(o.reportFile, database))
            return true;
    return false;
}

bool connectDatabase(db::Connection& connection, const char* role, const QString& host,
                     const QString& file, QString* error) {
    try {
        connection.connect();
        return true;
    } catch (const db::DbError& e) {
        *error = QStringLiteral("cannot open the %1 %2: %3")
                     .arg(QLatin1String(role), databaseName(host, file), oneLine(e.message()));
        return false;
    }
}
