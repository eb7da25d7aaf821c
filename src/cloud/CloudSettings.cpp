// SPDX-License-Identifier: Apache-2.0

#include "cloud/CloudSettings.h"

#include "addressing/ConfigFile.h"
#include "cloud/CloudError.h"
#include "db/ConnectionParams.h"
#include <QCoreApplication>

// Each key falls back to the default of its member when absent. Server and Port are trimmed in
// both sections. Database, user names and passwords are taken as written, so their spaces survive.
CloudSettings CloudSettings::Read(const ConfigFile& config) {
    CloudSettings s;
    s.server = config.ReadString(kServerSection, QStringLiteral("Server"), s.server).trimmed();
    s.port = config.ReadString(kServerSection, QStringLiteral("Port"), s.port).trimmed();
    s.database = config.ReadString(kServerSection, QStringLiteral("Database"), s.database);
    s.userName = config.ReadString(kServerSection, QStringLiteral("User_Name"), s.userName);
    s.password = config.ReadString(kServerSection, QStringLiteral("Password"), s.password);
    s.practiceServer =
        config.ReadString(kUserSection, QStringLiteral("Server"), s.practiceServer).trimmed();
    s.practicePort =
        config.ReadString(kUserSection, QStringLiteral("Port"), s.practicePort).trimmed();
    s.practiceUserName =
        config.ReadString(kUserSection, QStringLiteral("User_Name"), s.practiceUserName);
    s.practicePassword =
        config.ReadString(kUserSection, QStringLiteral("Password"), s.practicePassword);
    return s;
}

// Joins "key=value" lines with CR LF: DriverID, Server, an optional Port, then Database, User_Name
// and Password, each formed by ConnectionParams::line. With an empty port the text has five lines.
// An empty server throws before any text is built, and the message names the section and the
// config file.
QString CloudSettings::CloudParams(const QString& configFileName) const {
    if (server.isEmpty())
        throw CloudError(QCoreApplication::translate(
                             "CloudSettings", "No cloud server configured: give its address as "
                                              "\"Server\" in the section [%1] of %2")
                             .arg(kServerSection, configFileName)
                             .toStdString());
    using db::ConnectionParams;
    const QString crLf = QStringLiteral("\r\n");
    QString text = QStringLiteral("DriverID=MySQL") + crLf +
                   ConnectionParams::line(QStringLiteral("Server"), server);
    // An empty port adds no Port line at all.
    if (!port.isEmpty())
        text += crLf + ConnectionParams::line(QStringLiteral("Port"), port);
    text += crLf + ConnectionParams::line(QStringLiteral("Database"), database) + crLf +
            ConnectionParams::line(QStringLiteral("User_Name"), userName) + crLf +
            ConnectionParams::line(QStringLiteral("Password"), password);
    return text;
}
