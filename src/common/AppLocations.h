// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps config.ini, its databases and its reports.
// A config.ini beside the executable makes a portable copy (a copy on a
// stick, the build tree, the tests): everything stays beside the executable.
// Without one, as when installed under /usr/bin, config.ini lives in the
// user's configuration folder and the databases and reports in the user's
// data folder, in a folder named after the program that the window and qvimp
// share. An installed copy also takes defaults from the config.ini of the
// system's configuration folders ($XDG_CONFIG_DIRS, else /etc/xdg); a
// portable copy reads its own file only, so that what an administrator set
// for the computer never changes a copy on a stick or the tests.
class AppLocations {
public:
    // Decided by what the folder holds; with or without a trailing separator.
    static AppLocations ForExecutableFolder(const QString& folder);
    // Of the running program, looked at anew on each call.
    static AppLocations Current();

    // The one folder both programs keep their files in, below the user's
    // configuration and data folders.
    static constexpr const char* kFolderName = "QVImpKardelo";

    bool IsPortable() const { return portable_; }
    QString ConfigIni() const { return configIni_; }
    // Where defaults for every account may stand, the weightiest first,
    // whether or not they exist; none for a portable copy.
    QStringList SystemConfigInis() const { return systemConfigInis_; }
    // Those of them that are there now: the files a read may take from.
    QStringList SystemConfigInisThere() const;
    // Without a trailing separator.
    QString DatabaseFolder() const { return databaseFolder_; }
    QString ReportFolder() const { return reportFolder_; }

private:
    bool portable_ = false;
    QString configIni_;
    QStringList systemConfigInis_;
    QString databaseFolder_;
    QString reportFolder_;
};
