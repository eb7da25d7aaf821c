// SPDX-License-Identifier: Apache-2.0

#include "cli/LoginSettings.h"

#include "addressing/ConfigFile.h"
#include "migration/run/AdminLogin.h"

#include "common/RegularFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(LoginSettings)
};

// Longer than any password; a longer first line is not a password file.
constexpr qint64 kMaxPasswordLine = 4096;

// Only the first line is read, and only from a regular file: a FIFO would
// wait for ever, a device such as /dev/zero would never end.
std::optional<QByteArray> ReadPasswordLine(const QString& path, QString* error) {
    const auto fail = [&](const QString& why) {
        *error = Text::tr("cannot read the password file \"%1\": %2").arg(path, why);
        return std::nullopt;
    };
    const RegularFileRead read = readRegularFile(path, kMaxPasswordLine + 2);
    switch (read.status) {
    case RegularFileRead::Status::Read:
        break;
    case RegularFileRead::Status::Missing:
        return fail(Text::tr("no such file"));
    case RegularFileRead::Status::NotRegular:
        return fail(Text::tr("not a regular file"));
    case RegularFileRead::Status::Failed:
        return fail(read.reason);
    }
    const qsizetype newline = read.bytes.indexOf('\n');
    QByteArray line = newline >= 0 ? read.bytes.left(newline) : read.bytes;
    while (line.endsWith('\r'))
        line.chop(1);
    if (line.size() > kMaxPasswordLine || (newline < 0 && read.cut))
        return fail(Text::tr("its first line is longer than %1 bytes").arg(kMaxPasswordLine));
    // Sent as it is, an empty line would come back only as the server's
    // refusal of the login, which names no file.
    if (line.isEmpty())
        return fail(Text::tr("its first line is empty; it must hold the password"));
    // It would cut the password short on its way to the server.
    if (line.contains('\0'))
        return fail(Text::tr("its first line holds a NUL character, which no password holds"));
    return line;
}

} // namespace

std::optional<LoginSettings> ResolveLogin(const std::optional<QString>& user,
                                          const QString& passwordFile, QString* error) {
    const std::unique_ptr<ConfigFile> config = GetConfigIni();
    const QString section = QStringLiteral("Database");
    LoginSettings login;
    login.user =
        user ? *user
             : config->ReadString(section, QStringLiteral("User"), QStringLiteral("SYSDBA"));
    if (passwordFile.isEmpty()) {
        // No line of an ini file holds a line break: it marks a missing key.
        const QString absent = QStringLiteral("\n");
        const QString fromFile = config->ReadString(section, QStringLiteral("pwd"), absent);
        const bool set = fromFile != absent;
        login.password = set ? fromFile : migration::adminPassword();
        // A refused password is corrected where it was read: the account's
        // own file or the system's defaults.
        login.origin =
            set ? db::LoginOrigin{db::LoginOrigin::Kind::ConfigIni,
                                  config->FileHolding(section, QStringLiteral("pwd"))}
                : db::LoginOrigin{db::LoginOrigin::Kind::BuiltInDefault, config->FileName()};
        return login;
    }
    const std::optional<QByteArray> line = ReadPasswordLine(passwordFile, error);
    if (!line)
        return std::nullopt;
    login.password = QString::fromUtf8(*line);
    login.origin = {db::LoginOrigin::Kind::PasswordFile,
                    QFileInfo(passwordFile).absoluteFilePath()};
    return login;
}
