#include "cli/DatabaseOpening.h"

#include "addressing/DbParams.h"
#include "cli/SummaryPrinter.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QFileInfo>

QString databaseName(const QString& host, const QString& file) {
    return host.isEmpty() ? QStringLiteral("\"%1\"").arg(file)
                          : QStringLiteral("\"%1\" on %2").arg(file, host);
}

bool sameDatabase(const ImportOptions& o) {
    if (o.sourceHost != o.targetHost)
        return false;
    if (!o.sourceHost.isEmpty())
        return o.sourceFile == o.targetFile;
    const auto local = [](const QString& file) {
        const QString params = BuildDbParams(QString(), file, 0, 0, QString());
        const QString path = params.section(QStringLiteral("Database="), 1).section('\r', 0, 0);
        const QFileInfo info(path);
        return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    };
    return local(o.sourceFile) == local(o.targetFile);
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
