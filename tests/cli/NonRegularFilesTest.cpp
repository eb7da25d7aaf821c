// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"
#include "addressing/ConfigFile.h"

#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using qvtest::CliRun;
using qvtest::Practice;

namespace {

// qvimp as its own process, so that a read that hangs fails the test instead
// of hanging it.
CliRun runQvimp(const QString& program, const QStringList& args) {
    return qvtest::runChild(args, {}, program, 30000);
}

bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

} // namespace

// The password file is read only when it is a regular file, and only its
// first line, which must be of a password's length.
TEST(ImportCommand, PasswordFileIsARegularFileWithAShortFirstLine) {
    Practice p;
    ASSERT_TRUE(makeFifo(p.path("fifo")));
    QDir(p.path(".")).mkdir("folder");
    p.writeFile("long", QByteArray(4097, 'x') + "\n");
    p.writeFile("longest", QByteArray(4096, 'y') + "\r\nsecond line\n");
    const struct {
        QString file;
        int status;
        QString expected;
    } cases[] = {
        {p.path("fifo"), 2, "not a regular file"},
        {"/dev/zero", 2, "not a regular file"},
        {p.path("folder"), 2, "not a regular file"},
        {p.path("long"), 2, "its first line is longer than 4096 bytes"},
        // Read: the run goes on to the source, which is missing.
        {p.path("longest"), 1, "cannot open the source patient file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const CliRun r =
            runQvimp(QV_QVIMP_PATH, {"pazienti", "--source", p.path("assente.fdb"), "--target",
                                     p.targetPatients(), "--password-file", c.file});
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.expected)) << r.err.toStdString();
    }
}

// A config.ini beside qvimp that cannot be used is named once on standard
// error, and the run goes on with the defaults.
TEST(ImportCommand, UnusableConfigIniIsNamedOnce) {
    Practice p;
    const QString qvimp = p.path("qvimp");
    ASSERT_TRUE(QFile::copy(QV_QVIMP_PATH, qvimp));
    QFile::setPermissions(qvimp, QFile::permissions(QV_QVIMP_PATH));
    const QString config = p.path("config.ini");
    const auto garbage = [&] {
        p.writeFile("config.ini", QByteArray("\x7F"
                                             "ELF\0\0\xFF\xFE",
                                             8));
    };
    const auto fifo = [&] { ASSERT_TRUE(makeFifo(config)); };
    const auto huge = [&] {
        QByteArray text = "[Database]\r\nUser=SYSDBA\r\n";
        while (text.size() <= ConfigFile::kMaxFileSize)
            text += QByteArray(1023, ';') + '\n';
        p.writeFile("config.ini", text);
    };
    const struct {
        std::function<void()> make;
        QString expected;
    } cases[] = {
        {garbage, "is not a text file"},
        {fifo, "is not a regular file"},
        {huge, "is larger than 16 MiB, too large for a settings file"},
    };
    for (const auto& c : cases) {
        QFile::remove(config);
        c.make();
        const CliRun r = runQvimp(
            qvimp, {"pazienti", "--source", p.path("assente.fdb"), "--target", p.targetPatients()});
        SCOPED_TRACE(r.err.toStdString());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.count("\"" + config + "\""), 1);
        EXPECT_TRUE(r.err.contains(c.expected));
        EXPECT_TRUE(r.err.contains("cannot open the source patient file"));
    }

    // A Windows editor's file is no fault.
    QFile::remove(config);
    p.writeFile("config.ini", "; Propriet\xE0 dello studio\r\n[Database]\r\nUser=SYSDBA\r\n");
    const CliRun r = runQvimp(
        qvimp, {"pazienti", "--source", p.path("assente.fdb"), "--target", p.targetPatients()});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.contains(config)) << r.err.toStdString();
}
