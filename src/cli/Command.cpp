// SPDX-License-Identifier: Apache-2.0

#include "cli/Command.h"

#include "addressing/DbParams.h"
#include "db/Connection.h"
#include "migration/report/ReportFile.h"

// For example "qvimp NAME: ", built from the command's own name.
QString Command::prefix() const {
    return QStringLiteral("qvimp ") + name() + QStringLiteral(": ");
}

// The same login is used for both databases. On failure, ResolveLogin's error text is printed
// after the prefix.
std::optional<LoginSettings> Command::login(const ImportOptions& options, QTextStream& err) const {
    QString error;
    std::optional<LoginSettings> login = ResolveLogin(options.user, options.passwordFile, &error);
    if (!login)
        err << prefix() << error << '\n';
    return login;
}

// An empty path gives true and leaves report as the caller passed it. Otherwise report holds the
// new file even when writing it fails.
bool Command::makeReport(const QString& path, const std::optional<QJsonObject>& started,
                         std::unique_ptr<migration::ReportFile>& report, QTextStream& err) const {
    if (path.isEmpty())
        return true;
    report = std::make_unique<migration::ReportFile>(path);
    QString error;
    // With started, the file gets that object written into it; without it, the file is only
    // opened.
    if (started ? report->write(*started, &error) : report->open(&error))
        return true;
    err << prefix() << error << '\n';
    return false;
}

void Command::address(db::Connection& connection, db::DatabaseRole role, const QString& host,
                      const QString& file, const LoginSettings& login) {
    connection.setParams(BuildDbLoginParams(host, file, 0, login.user, login.password));
    // The origin is recorded with the role, after the connection's parameters are set.
    connection.setOrigin(role, login.origin);
}
