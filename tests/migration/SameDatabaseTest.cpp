// SPDX-License-Identifier: Apache-2.0

#include "migration/guards/SameDatabase.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "support/TempFirebird.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Builds a connection with the FB driver, the file as Database and SYSDBA as user, with no server
// and no password; the caller owns the returned connection.
std::unique_ptr<db::Connection> Open(const QString& file) {
    return std::make_unique<db::Connection>(
        QStringLiteral("DriverID=FB\r\nDatabase=%1\r\nuser_name=SYSDBA").arg(file));
}

// The engine's own tool: no statement sets a database read-only.
void MakeReadOnly(const QString& file) {
    QProcess gfix;
    // The test fails if gfix has not finished within 60000 ms (one minute) or exits non-zero, and
    // the failure shows gfix's standard error.
    gfix.start("gfix", {"-user", "SYSDBA", "-mode", "read_only", file});
    ASSERT_TRUE(gfix.waitForFinished(60000));
    ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAllStandardError().toStdString();
}

// A folder below dir whose path is at least 300 bytes, made.
QString DeepFolder(const QString& dir) {
    QString path = dir;
    // Each of the three segments is a slash plus 110 letters, 111 bytes, so 333 bytes are added to
    // dir and the path passes 300 whatever dir's length.
    for (const char letter : {'a', 'b', 'c'})
        path += QLatin1Char('/') + QString(110, QLatin1Char(letter));
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
}

// The same of accented names, as a practice's folders are: the 255th byte
// falls inside a letter.
QString DeepAccentedFolder(const QString& dir) {
    QString path = dir;
    // The loop stops at the first path of at least 320 UTF-8 bytes; accented letters take two
    // bytes each, so the byte count runs ahead of the character count.
    while (path.toUtf8().size() < 320)
        path += QStringLiteral("/Società_Odontoiatrica_Città_di_Sant'Agata_àèìòù");
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
}

} // namespace

// The engine's word, whatever the names: another name of one file is the
// same database, an identical copy is not, and neither a file name over 255
// bytes nor a read-only database stops the check.
TEST(SameDatabase, TellsOneDatabaseFromAnotherByTheEngine) {
    struct Case {
        const char* name;
        // The second file, made from the first (a database file made empty).
        std::function<QString(const QString& file, const QString& dir)> second;
        bool same;
    };
    // link makes a second name for the same file, so the check must say "same"; it returns the new
    // name for the case to use.
    const auto hardLink = [](const QString& file, const QString& link) {
        EXPECT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()),
                  0);
        return link;
    };
    // A copy has the same bytes in a different file, so the check must say "not the same".
    const auto copy = [](const QString& file, const QString& to) {
        EXPECT_TRUE(QFile::copy(file, to));
        return to;
    };
    // In the read-only cases the first file is made read-only before the link or copy, so the copy
    // is read-only too; the last case copies first, leaving the copy writable.
    const Case cases[] = {
        {"the same name", [](const QString& file, const QString&) { return file; }, true},
        {"a hard link",
         [&](const QString& file, const QString& dir) { return hardLink(file, dir + "/hard.fdb"); },
         true},
        {"a hard link of over 300 bytes",
         [&](const QString& file, const QString& dir) {
             return hardLink(file, DeepFolder(dir) + "/hard.fdb");
         },
         true},
        {"a copy",
         [&](const QString& file, const QString& dir) { return copy(file, dir + "/copia.fdb"); },
         false},
        {"a copy of over 300 bytes",
         [&](const QString& file, const QString& dir) {
             return copy(file, DeepFolder(dir) + "/copia.fdb");
         },
         false},
        {"read-only, a hard link",
         [&](const QString& file, const QString& dir) {
             MakeReadOnly(file);
             return hardLink(file, dir + "/hard.fdb");
         },
         true},
        {"read-only, a read-only copy",
         [&](const QString& file, const QString& dir) {
             MakeReadOnly(file);
             return copy(file, dir + "/copia.fdb");
         },
         false},
        {"read-only, a read-only hard link of over 300 accented bytes",
         [&](const QString& file, const QString& dir) {
             MakeReadOnly(file);
             return hardLink(file, DeepAccentedFolder(dir) + "/hard.fdb");
         },
         true},
        {"read-only, a read-only copy of over 300 accented bytes",
         [&](const QString& file, const QString& dir) {
             MakeReadOnly(file);
             return copy(file, DeepAccentedFolder(dir) + "/copia.fdb");
         },
         false},
        {"read-only, a writable copy",
         [&](const QString& file, const QString& dir) {
             const QString second = copy(file, dir + "/copia.fdb");
             MakeReadOnly(file);
             return second;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString file, second;
        // A fresh folder per case keeps names such as hard.fdb and copia.fdb from colliding; it is
        // removed when dir leaves scope.
        QTemporaryDir dir;
        {
            // The made database is disconnected before its file is copied to primo.fdb, and the
            // inner scope ends it before the second file is made.
            qvtest::TempFirebird made;
            made.connection().execute("create table t (id integer)");
            made.connection().disconnect();
            file = dir.filePath("primo.fdb");
            ASSERT_TRUE(QFile::copy(made.path(), file));
        }
        second = c.second(file, dir.path());
        const auto a = Open(file);
        const auto b = Open(second);
        // Checked in both orders, so the answer must not depend on which connection comes first.
        EXPECT_EQ(migration::SameDatabase(*a, *b), c.same);
        EXPECT_EQ(migration::SameDatabase(*b, *a), c.same);
    }
}

// Through a server the engine's own lists must tell, and cannot hold a file
// name over 255 bytes: the refusal names the limit and the file instead of
// the engine's bare words.
TEST(SameDatabase, ThroughAServerALongNameOfAReadOnlyDatabaseIsNamed) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    // The folder lies under the server's directory setting and passes 320 bytes, so both file
    // names exceed 255 bytes.
    const QString folder = DeepAccentedFolder(qvtest::serverSetting("QV_TEST_FB_DIR"));
    const QString first = folder + "/primo.fdb";
    const QString second = folder + "/secondo.fdb";
    {
        db::Connection made(
            QStringLiteral("DriverID=FB\r\nDatabase=%1\r\nuser_name=SYSDBA").arg(first));
        // The database is created and copied by the same path the server connections use, so the
        // directory must be reachable under one name from both the test and the server.
        made.createDatabase();
    }
    MakeReadOnly(first);
    ASSERT_TRUE(QFile::copy(first, second));
    const auto through = [](const QString& file) {
        return std::make_unique<db::Connection>(
            QStringLiteral("DriverID=FB\r\nServer=%1\r\nDatabase=%2\r\nuser_name=%3\r\npassword=%4")
                .arg(qvtest::serverSetting("QV_TEST_FB_SERVER"), file,
                     qvtest::serverSetting("QV_TEST_FB_USER"),
                     qvtest::serverSetting("QV_TEST_FB_PASSWORD")));
    };
    const auto a = through(first);
    const auto b = through(second);
    // The call must throw; returning at all fails the test, and the message must name the 255-byte
    // limit and at least one of the two files.
    try {
        migration::SameDatabase(*a, *b);
        ADD_FAILURE() << "told without the engine's lists";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("at most 255 bytes")) << e.what();
        EXPECT_TRUE(e.message().contains(first) || e.message().contains(second)) << e.what();
    }
    // The connections are dropped before their folder is removed.
    a->disconnect();
    b->disconnect();
    // The part of folder after the directory setting and its slash, cut at the first slash, is the
    // first segment DeepAccentedFolder added; removing it takes everything the test made while
    // keeping the directory itself.
    QDir(qvtest::serverSetting("QV_TEST_FB_DIR") + "/" +
         folder.mid(qvtest::serverSetting("QV_TEST_FB_DIR").size() + 1).section('/', 0, 0))
        .removeRecursively();
}
