// SPDX-License-Identifier: Apache-2.0

#include "common/AppLocations.h"

#include "common/ExecutableFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Anything named config.ini counts, a broken one too: its owner then hears
// about that file instead of finding the settings silently moved elsewhere.
bool ConfigIniIn(const QString& folder) {
    const QFileInfo info(QDir(folder).filePath(QStringLiteral("config.ini")));
    return info.exists() || info.isSymLink();
}

QString Native(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

} // namespace

AppLocations AppLocations::ForExecutableFolder(const QString& folder) {
    AppLocations where;
    where.portable_ = ConfigIniIn(folder);
    const QDir beside(folder);
    if (where.portable_) {
        where.configIni_ = Native(beside.filePath(QStringLiteral("config.ini")));
        where.databaseFolder_ = Native(beside.filePath(QStringLiteral("database")));
        where.reportFolder_ = Native(beside.filePath(QStringLiteral("rapporti")));
        return where;
    }
    // The generic folders, not the App* ones: those carry the application's
    // name, which differs between the window and qvimp.
    const QDir config(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    const QDir data(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    const QString name = QLatin1String(kFolderName);
    where.configIni_ = Native(config.filePath(name + QStringLiteral("/config.ini")));
    // The user's own folder leads the list; the system's follow it. A relative
    // one is not a folder the base directory rules allow.
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        if (QDir::isRelativePath(folder))
            continue;
        const QString ini = Native(QDir(folder).filePath(name + QStringLiteral("/config.ini")));
        if (ini != where.configIni_ && !where.systemConfigInis_.contains(ini))
            where.systemConfigInis_.append(ini);
    }
    where.databaseFolder_ = Native(data.filePath(name + QStringLiteral("/database")));
    where.reportFolder_ = Native(data.filePath(name + QStringLiteral("/rapporti")));
    return where;
}

QStringList AppLocations::SystemConfigInisThere() const {
    QStringList there;
    for (const QString& ini : systemConfigInis_)
        if (QFileInfo::exists(ini))
            there.append(ini);
    return there;
}

AppLocations AppLocations::Current() {
    return ForExecutableFolder(ExecutableFolder());
}
