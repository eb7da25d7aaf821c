// SPDX-License-Identifier: Apache-2.0

#include "gui/RunReport.h"
#include "support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Reports go beside the config.ini the window was given, but an installed
// program's own config.ini is in the configuration folder, and its reports
// belong in the user's data folder.
TEST(ReportFolder, BesideConfigIniUnlessItIsTheInstalledProgramsOwn) {
    QTemporaryDir scratch;
    const QDir dir(scratch.path());
    qvtest::ScopedEnvironment env;
    env.set("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("cfg")));
    env.set("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    ASSERT_TRUE(dir.mkpath("installed"));
    ASSERT_TRUE(dir.mkpath("portable"));
    ASSERT_TRUE(QFile(dir.filePath("portable/config.ini")).open(QIODevice::WriteOnly));
    const AppLocations installed = AppLocations::ForExecutableFolder(dir.filePath("installed"));
    const AppLocations portable = AppLocations::ForExecutableFolder(dir.filePath("portable"));

    EXPECT_EQ(ReportFolderFor(installed.ConfigIni(), installed),
              dir.filePath("data/QVImpKardelo/rapporti"));
    EXPECT_EQ(ReportFolderFor(dir.filePath("other/config.ini"), installed),
              dir.filePath("other/rapporti"));
    EXPECT_EQ(ReportFolderFor(portable.ConfigIni(), portable), dir.filePath("portable/rapporti"));
}
