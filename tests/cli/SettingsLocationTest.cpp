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

    CliRun run(const QStringList& args, bool xdg) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path("home"));
        env.remove("XDG_CONFIG_HOME");
        env.remove("XDG_DATA_HOME");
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
