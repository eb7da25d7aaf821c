// SPDX-License-Identifier: Apache-2.0

#include "db/Connection.h"
#include "db/ConnectionParams.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "support/TempFirebird.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Keys are matched whatever their case, and each value runs from the first '=' to the end of its
// line, so "a=b.fdb" and "x=y" stay whole; CRLF and LF endings and blank lines are all accepted.
TEST(ConnectionParams, ParsesLinesKeysWithoutCase) {
    const auto p =
        db::ConnectionParams::parse("DriverID=FB\r\n\r\nServer=db.example/"
                                    "3051\nDATABASE=C:\\dati\\a=b.fdb\r\nUser_Name=sysdba\n"
                                    "password=x=y\n\n");
    EXPECT_EQ(p.value("driverid"), "FB");
    EXPECT_EQ(p.value("Database"), "C:\\dati\\a=b.fdb");
    EXPECT_EQ(p.value("USER_NAME"), "sysdba");
    EXPECT_EQ(p.value("password"), "x=y");
    // Server text of the form host/port is split into host and port without a Port key being
    // added; a separate Port line also gives the port, and with neither the port reads 0.
    EXPECT_EQ(p.host(), "db.example");
    EXPECT_EQ(p.port(), 3051);
    EXPECT_FALSE(p.contains("Port"));
    EXPECT_EQ(db::ConnectionParams::parse("Server=h\r\nPort=3307").port(), 3307);
    EXPECT_EQ(db::ConnectionParams::parse("Server=h").port(), 0);
}

// No value makes a line of its own, whichever way it comes in: the error
// names the key, never the value, which may be a password.
TEST(ConnectionParams, AValueWithALineBreakOrNulIsRefused) {
    // Each value holds a CR, LF, CRLF or NUL, any of which could end its line and start another
    // key.
    const struct {
        const char* key;
        QString value;
    } cases[] = {
        {"Database", "/dati/quelvar\n_pazienti.fdb"},
        {"Server", "localhost\r/3050"},
        {"Server", "localhost\r\nPort=3051"},
        {"password", "segreta\nDatabase=/altro.fdb"},
        {"user_name", QString("SYS") + QChar(0) + "DBA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        db::ConnectionParams p = db::ConnectionParams::parse("DriverID=FB");
        // The setter on a parsed set and the static line builder are each tried, and each must
        // throw DbError.
        for (const bool asLine : {false, true}) {
            try {
                if (asLine)
                    db::ConnectionParams::line(c.key, c.value);
                else
                    p.set(c.key, c.value);
                ADD_FAILURE() << "taken, as a line: " << asLine;
            } catch (const db::DbError& e) {
                EXPECT_TRUE(e.message().contains(c.key)) << e.message().toStdString();
                // The first four characters of the value must not appear in the message, so a
                // password never reaches an error or a log.
                EXPECT_FALSE(e.message().contains(c.value.left(4))) << e.message().toStdString();
            }
        }
        // A refused set leaves the text as it was parsed, with the driver line alone.
        EXPECT_EQ(p.toText(), "DriverID=FB");
    }
    // Every other character is a value's own.
    EXPECT_EQ(db::ConnectionParams::line("Database", "C:\\a\tb=c.fdb"), "Database=C:\\a\tb=c.fdb");
}

TEST(Connection, ParameterTextIsTakenWhole) {
    db::Connection c("user_name=sysdba\r\npassword=secret");
    EXPECT_EQ(c.param("USER_NAME"), "sysdba");
    // setParams replaces the whole text: user_name, present only in the old text, reads back
    // empty, and params() returns the new text exactly as given.
    c.setParams("DriverID=FB\r\nDatabase=x.fdb");
    EXPECT_EQ(c.param("user_name"), "");
    EXPECT_EQ(c.params(), "DriverID=FB\r\nDatabase=x.fdb");
}

TEST(Connection, TextWithoutDriverOrDatabaseFailsOnConnect) {
    struct Row {
        const char* params;
        const char* says;
    };
    // The rows lack a driver, lack a database, or name an unknown driver; the error must name what
    // is wrong and never the password.
    const Row rows[] = {
        {"user_name=sysdba\r\npassword=quillbore", "DriverID"},
        {"DriverID=FB\r\nuser_name=sysdba\r\npassword=quillbore", "Database"},
        {"DriverID=Ora\r\nDatabase=x", "Ora"},
    };
    for (const Row& r : rows) {
        db::Connection c(r.params);
        try {
            c.connect();
            FAIL() << r.params;
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(r.says)) << e.what();
            EXPECT_FALSE(e.message().contains("quillbore")) << e.what();
        }
        // A failed connect leaves the connection not connected.
        EXPECT_FALSE(c.connected());
    }
}

TEST(Connection, BadFilesGiveAClearErrorNamingTheFile) {
    QTemporaryDir dir;
    const QString notFirebird = QDir(dir.path()).filePath("pazienti.fdb");
    {
        QFile f(notFirebird);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 64 KiB of filler makes a file that exists but is not a database, set against a path that
        // does not exist.
        f.write(QByteArray(64 * 1024, 'k'));
    }
    const QString missing = QDir(dir.path()).filePath("manca.fdb");
    for (const QString& path : {notFirebird, missing}) {
        db::Connection c("DriverID=FB\r\nDatabase=" + path +
                         "\r\nuser_name=SYSDBA\r\npassword=segretissima");
        try {
            c.connect();
            FAIL() << path.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.what();
            // Both kinds of failure must carry at least one engine code besides naming the file.
            EXPECT_FALSE(e.codes().empty()) << e.what();
            EXPECT_FALSE(e.message().contains("segretissima")) << e.what();
        }
        EXPECT_FALSE(c.connected());
    }
}

TEST(Connection, ExecuteIgnoresOnlyObjectNotFound) {
    qvtest::TempFirebird fdb;
    db::Connection& c = fdb.connection();
    // With the flag set, a missing table or generator is passed over; without it the same drop
    // throws.
    c.execute("drop table codici", true);
    c.execute("drop generator nessuno", true);
    EXPECT_THROW(c.execute("drop table codici"), db::DbError);
    try {
        // The misspelt keyword is a syntax error, not a missing object, so the flag does not
        // swallow it.
        c.execute("drop tabel codici", true);
        FAIL() << "a syntax error is raised with the flag set";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.isObjectNotFound());
        EXPECT_EQ(e.sqlState(), "42000") << e.what();
        EXPECT_TRUE(e.hasCode(335544634)) << e.what(); // token unknown
        EXPECT_TRUE(e.message().contains("\"drop tabel codici\"")) << e.what();
    }
    // A statement that is committed at once is seen by a new connection.
    c.execute("create table codici (id integer);");
    c.execute("insert into codici values (1)");
    // A second attachment sees the row, which it can only do if the insert was already committed.
    db::Connection other(fdb.params());
    other.connect();
    db::Query q(other, "select count(*) from codici");
    EXPECT_EQ(q.firstInt(), 1);
    q.close();
    other.disconnect();
    // Disconnecting closes the queries of the connection, so the table is free.
    db::Query open(c, "select * from codici");
    open.open();
    // The reconnect closes the open query, which would otherwise keep the table in use and hold
    // back the drop; reopening then fails because the table is gone.
    c.reconnect();
    EXPECT_FALSE(open.isOpen());
    c.execute("drop table codici", true);
    EXPECT_THROW(open.open(), db::DbError);
}

TEST(DbError, ObjectNotFoundByAnyCodeInTheVector) {
    struct Row {
        std::vector<std::int64_t> codes;
        bool notFound;
    };
    const Row rows[] = {
        {{335544351, 336397206}, true},
        {{335544569, 335544580}, true},
        {{335544351, 336397207}, true},
        {{335544351, 336068822}, true},
        {{335544463}, true},
        {{335544351}, false},
        {{335544351, 335544453}, false},
        {{1051}, true},
        {{1146}, true},
        {{1008}, true},
        {{1064}, false},
        {{}, false},
    };
    // Any code in the vector can make the error a missing object, not only the first: the same
    // first code gives either answer depending on what follows it, and an empty vector gives
    // false.
    for (const Row& r : rows)
        EXPECT_EQ(db::DbError("x", r.codes).isObjectNotFound(), r.notFound) << r.codes.size();
}

TEST(Connection, QueriesOutlivingTheirConnectionFailCleanly) {
    qvtest::TempFirebird fdb;
    // The connection lives on the heap so that it can be destroyed while its query still exists.
    auto c = std::make_unique<db::Connection>(fdb.params());
    db::Query q(*c, "select * from rdb$database");
    q.open();
    ASSERT_FALSE(q.eof());
    // Destroying the connection closes its query, and reopening that query then throws DbError.
    c.reset();
    EXPECT_FALSE(q.isOpen());
    EXPECT_THROW(q.open(), db::DbError);
}

// A source is read once, front to back: its pages are not worth the engine's
// usual cache, which would count in the import's memory.
TEST(Connection, ASourceIsReadThroughASmallPageCache) {
    qvtest::TempFirebird fdb;
    // With the fixture's attachment closed, each connection below is the file's first attachment,
    // the one that sets the cache size.
    fdb.connection().disconnect(); // the first attachment sizes the cache
    // Opens a fresh connection in the given role and reads the page buffer count the engine
    // reports for the database.
    const auto pageBuffers = [&](db::DatabaseRole role) {
        db::Connection c(fdb.params());
        c.setOrigin(role, {});
        c.connect();
        db::Query q(c, "select mon$page_buffers from mon$database");
        return q.firstInt();
    };
    const std::int64_t usual = pageBuffers(db::DatabaseRole::Unknown);
    // A Source gets 256 pages and a Target the usual count, which must be above 256 for the check
    // to mean anything.
    EXPECT_EQ(pageBuffers(db::DatabaseRole::Source), 256);
    EXPECT_EQ(pageBuffers(db::DatabaseRole::Target), usual);
    EXPECT_GT(usual, 256);
    // A file already open keeps its cache, whichever side opens it next.
    for (const db::DatabaseRole first : {db::DatabaseRole::Source, db::DatabaseRole::Unknown}) {
        db::Connection open(fdb.params());
        open.setOrigin(first, {});
        open.connect();
        const db::DatabaseRole second = first == db::DatabaseRole::Source
                                            ? db::DatabaseRole::Unknown
                                            : db::DatabaseRole::Source;
        EXPECT_EQ(pageBuffers(second), first == db::DatabaseRole::Source ? 256 : usual);
    }
}
