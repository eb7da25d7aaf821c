// SPDX-License-Identifier: Apache-2.0

#include "common/ProgramVersion.h"
#include "gui/AppIdentity.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <gtest/gtest.h>

// The taskbar matches the window to its menu entry by the entry's file
// name, and shows the entry's icon.
TEST(WindowIdentity, NamedAfterItsMenuEntryWithItsIcon) {
    // This call comes before the reads, which check the values it leaves on the application
    // object.
    IdentifyWindowApplication();
    const QString name = QGuiApplication::desktopFileName();
    EXPECT_EQ(name, kDesktopFileName);
    // QV_SOURCE_DIR joins the literal at compile time, and %1 becomes the desktop file name.
    const QString entry = QStringLiteral(QV_SOURCE_DIR "/packaging/%1.desktop").arg(name);
    ASSERT_TRUE(QFile::exists(entry)) << entry.toStdString();
    // The entry is read as an INI file, where "Desktop Entry/Icon" means group Desktop Entry, key
    // Icon.
    const QSettings desktop(entry, QSettings::IniFormat);
    EXPECT_EQ(desktop.value("Desktop Entry/Icon").toString(), name);
    const QIcon icon = QGuiApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    // A non-null icon can still lack images, so the test also asks for an actual 48 by 48 pixmap.
    EXPECT_FALSE(icon.pixmap(48, 48).isNull());
    EXPECT_EQ(QCoreApplication::applicationVersion(), programVersion());
}

// --version and --help print and end without a window, so without a
// display; Qt's own options beside them are not taken for letters of
// short options.
TEST(WindowIdentity, VersionAndHelpNeedNoDisplay) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing the platform and display variables leaves the child process with no display to
    // connect to.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(name);
    const struct {
        QStringList args;
        // starts lists prefixes that standard output must begin with, and holds lists text it must
        // contain anywhere.
        QStringList starts, holds;
    } cases[] = {
        {{"--version"}, {"QVImpKardelo " + programVersion() + "\n"}, {"\nImpostazioni: "}},
        {{"-v"}, {"QVImpKardelo " + programVersion() + "\n"}, {"\nRapporti: "}},
        {{"-reverse", "--version"}, {"QVImpKardelo " + programVersion() + "\n"}, {}},
        {{"--help"}, {}, {"--version", "--help", "qvimp --help", "\nImpostazioni: "}},
        {{"-h"}, {}, {"--version", "\nDatabase indicati senza cartella: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess window;
        window.setProcessEnvironment(env);
        // The program is the one whose path QV_WINDOW_PATH gives, and it runs with the trimmed
        // environment.
        window.start(QV_WINDOW_PATH, c.args);
        // The limit is 30000 milliseconds. A program that waited for a display would hit this
        // limit and fail here instead of hanging the test.
        ASSERT_TRUE(window.waitForFinished(30000)) << "the window's program did not end";
        const QString out = QString::fromUtf8(window.readAllStandardOutput());
        const QString err = QString::fromUtf8(window.readAllStandardError());
        // The standard error text is attached to these failures so the cause of a crash or a
        // nonzero exit is visible.
        EXPECT_EQ(window.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(window.exitCode(), 0) << err.toStdString();
        for (const QString& s : c.starts)
            EXPECT_TRUE(out.startsWith(s)) << out.toStdString();
        for (const QString& s : c.holds)
            EXPECT_TRUE(out.contains(s)) << out.toStdString();
    }
}
