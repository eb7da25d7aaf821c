#include "cli/LoginSettings.h"

#include "addressing/ConfigFile.h"

#include <QFile>

std::optional<LoginSettings> ResolveLogin(const std::optional<QString>& user,
                                          const QString& passwordFile, QString* error) {
    const std::unique_ptr<ConfigFile> config = GetConfigIni();
    const QString section = QStringLiteral("Database");
    LoginSettings login;
    login.user =
        user ? *user
             : config->ReadString(section, QStringLiteral("User"), QStringLiteral("SYSDBA"));
    if (passwordFile.isEmpty()) {
        login.password =
            config->ReadString(section, QStringLiteral("pwd"), QStringLiteral("quillbore"));
        return login;
    }
    QFile file(passwordFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the password file \"%1\": %2")
                     .arg(passwordFile, file.errorString());
        return std::nullopt;
    }
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    login.password = QString::fromUtf8(line);
    return login;
}
