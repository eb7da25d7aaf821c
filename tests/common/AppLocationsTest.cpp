// SPDX-License-Identifier: Apache-2.0

#include "common/AppLocations.h"
#include "support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// An executable's folder bin/ and a home, with no XDG_* folders unless a
// test sets them.
struct Scratch {
    QTemporaryDir dir;
    qvtest::ScopedEnvironment env;

    Scratch() {
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        env.set("HOME", QFile::encodeName(path("home")));
        env.unset("XDG_CONFIG_HOME");
        env.unset("XDG_DATA_HOME");
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    AppLocations bin() const { return AppLocations::ForExecutableFolder(path("bin") + "/"); }
};

} // namespace

// Anything named config.ini beside the executable makes a portable copy, a
// broken one too: its owner is then told about that file, not left wondering
// why the settings went elsewhere.
TEST(AppLocations, AConfigIniBesideTheExecutableKeepsEverythingBesideIt) {
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"a file", [](const QString& p) { return QFile(p).open(QIODevice::WriteOnly); }},
        {"a folder", [](const QString& p) { return QDir().mkpath(p); }},
        {"a link to nothing", [](const QString& p) { return QFile::link(p + ".gone", p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        s.env.set("XDG_CONFIG_HOME", QFile::encodeName(s.path("cfg")));
        ASSERT_TRUE(c.make(s.path("bin/config.ini")));
        const AppLocations where = s.bin();
        EXPECT_TRUE(where.IsPortable());
        EXPECT_EQ(where.ConfigIni(), s.path("bin/config.ini"));
        EXPECT_EQ(where.DatabaseFolder(), s.path("bin/database"));
        EXPECT_EQ(where.ReportFolder(), s.path("bin/rapporti"));
    }
}

// Without one, as installed, the settings are the user's and the databases
// and reports sit in the user's data folder; both programs share the folder.
TEST(AppLocations, WithoutOneTheUsersFoldersHoldEverything) {
    const struct {
        const char* what;
        const char* configHome; // nullptr: unset
        const char* dataHome;
        QString config, databases, reports;
    } cases[] = {
        {"XDG folders", "cfg", "data", "cfg/QVImpKardelo/config.ini", "data/QVImpKardelo/database",
         "data/QVImpKardelo/rapporti"},
        {"only HOME", nullptr, nullptr, "home/.config/QVImpKardelo/config.ini",
         "home/.local/share/QVImpKardelo/database", "home/.local/share/QVImpKardelo/rapporti"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        if (c.configHome)
            s.env.set("XDG_CONFIG_HOME", QFile::encodeName(s.path(c.configHome)));
        if (c.dataHome)
            s.env.set("XDG_DATA_HOME", QFile::encodeName(s.path(c.dataHome)));
        const AppLocations where = s.bin();
        EXPECT_FALSE(where.IsPortable());
        EXPECT_EQ(where.ConfigIni(), s.path(c.config));
        EXPECT_EQ(where.DatabaseFolder(), s.path(c.databases));
        EXPECT_EQ(where.ReportFolder(), s.path(c.reports));
        // Looking never makes a folder.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(where.ConfigIni()).absolutePath()));
    }
}

// Defaults for every account are looked for in each system configuration
// folder, the weightiest first, /etc/xdg when none is named; a portable copy
// looks for none, so a copy on a stick is the same on every computer.
TEST(AppLocations, TheSystemsConfigurationFoldersHoldDefaults) {
    const struct {
        const char* what;
        const char* dirs; // XDG_CONFIG_DIRS below the scratch folder; nullptr: unset
        bool portable;
        QStringList expected; // below the scratch folder unless absolute
    } cases[] = {
        {"unset", nullptr, false, {"/etc/xdg/QVImpKardelo/config.ini"}},
        {"two folders and a relative one",
         "sys1:relative:sys2",
         false,
         {"sys1/QVImpKardelo/config.ini", "sys2/QVImpKardelo/config.ini"}},
        {"portable", "sys1", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        if (c.dirs) {
            QStringList dirs;
            for (const QString& d : QString::fromLatin1(c.dirs).split(':'))
                dirs << (d == "relative" ? d : s.path(d));
            s.env.set("XDG_CONFIG_DIRS", QFile::encodeName(dirs.join(':')));
        } else {
            s.env.unset("XDG_CONFIG_DIRS");
        }
        if (c.portable)
            ASSERT_TRUE(QFile(s.path("bin/config.ini")).open(QIODevice::WriteOnly));
        QStringList expected;
        for (const QString& e : c.expected)
            expected << (e.startsWith('/') ? e : s.path(e));
        EXPECT_EQ(s.bin().SystemConfigInis(), expected);
    }
}
