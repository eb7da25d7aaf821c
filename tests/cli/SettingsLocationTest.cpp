// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using qvtest::CliRun;

namespace {

// A copy of qvimp in bin/, run with its home and XDG folders in the scratch
// folder.
struct CopiedQvimp {
    QTemporaryDir dir;

    CopiedQvimp() {
        QDir(dir.path()).mkpath("bin");
        QFile::copy(QV_QVIMP_PATH, program());
        QFile::setPermissions(program(), QFile::permissions(QV_QVIMP_PATH));
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QString program() const { return path("bin/qvimp"); }

    // configDirs: XDG_CONFIG_DIRS; empty leaves it as it is.
    CliRun run(const QStringList& args, bool xdg, const QString& configDirs = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path("home"));
        env.remove("XDG_CONFIG_HOME");
        env.remove("XDG_DATA_HOME");
        if (!configDirs.isEmpty())
            env.insert("XDG_CONFIG_DIRS", configDirs);
        if (xdg) {
            env.insert("XDG_CONFIG_HOME", path("cfg"));
            env.insert("XDG_DATA_HOME", path("data"));
        }
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program(), args);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            return {-1, {}, QStringLiteral("qvimp did not finish")};
        }
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
};

} // namespace

// qvimp says where it reads config.ini and looks for a bare database name,
// and does read them there: beside itself when a config.ini stands there,
// else in the user's own folders.
TEST(SettingsLocation, BesideQvimpOrInTheUsersFolders) {
    const struct {
        const char* what;
        bool besideQvimp;
        bool xdg;
        QString config, databases;
    } cases[] = {
        {"portable copy", true, true, "bin/config.ini", "bin/database"},
        {"installed, XDG folders", false, true, "cfg/QVImpKardelo/config.ini",
         "data/QVImpKardelo/database"},
        {"installed, only HOME", false, false, "home/.config/QVImpKardelo/config.ini",
         "home/.local/share/QVImpKardelo/database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CopiedQvimp q;
        const QString config = q.path(c.config);
        const QString databases = q.path(c.databases);
        if (c.besideQvimp) {
            ASSERT_TRUE(QFile(config).open(QIODevice::WriteOnly));
        }

        const CliRun version = q.run({"--version"}, c.xdg);
        EXPECT_EQ(version.status, 0);
        EXPECT_TRUE(version.out.contains("Settings: " + config + "\n"))
            << version.out.toStdString();
        EXPECT_TRUE(version.out.contains("Databases named without a folder: " + databases + "\n"))
            << version.out.toStdString();

        // An unusable config.ini there is named: it was read from there. The
        // bare names are looked for in the databases' folder.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(config).absolutePath()));
        QFile garbage(config);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray("\0\0", 2));
        garbage.close();
        const CliRun r =
            q.run({"pazienti", "--source", "assente.fdb", "--target", "altro.fdb"}, c.xdg);
        SCOPED_TRACE(r.err.toStdString());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.count("\"" + config + "\" is not a text file"), 1);
        EXPECT_TRUE(r.err.contains(databases + "/assente.fdb"));
    }
}

// qvimp --version names each file of defaults for every account that it
// reads, after the account's own file; a portable copy reads none.
TEST(SettingsLocation, NamesTheSystemsDefaultsItReads) {
    for (const bool portable : {false, true}) {
        SCOPED_TRACE(portable ? "portable" : "installed");
        CopiedQvimp q;
        const QString there = q.path("etc1/QVImpKardelo/config.ini");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(there).absolutePath()));
        ASSERT_TRUE(QFile(there).open(QIODevice::WriteOnly));
        const QString own =
            q.path(portable ? "bin/config.ini" : "home/.config/QVImpKardelo/config.ini");
        if (portable)
            ASSERT_TRUE(QFile(own).open(QIODevice::WriteOnly));
        // etc2 holds no config.ini: nothing read there, nothing named.
        const CliRun version = q.run({"--version"}, false, q.path("etc1") + ":" + q.path("etc2"));
        EXPECT_EQ(version.status, 0);
        const QString expected =
            portable ? "Settings: " + own + "\nDatabases named without a folder: "
                     : "Settings: " + own + "\nDefaults for every account: " + there +
                           "\nDatabases named without a folder: ";
        EXPECT_TRUE(version.out.contains(expected)) << version.out.toStdString();
        EXPECT_FALSE(version.out.contains("etc2")) << version.out.toStdString();
    }
}
