// SPDX-License-Identifier: Apache-2.0

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "support/TempFirebird.h"

#include <QDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Builds the connection text for the test server from the QV_TEST_FB_* settings, with the file
// placed in the server's folder; the password is a parameter so that a test can pass a wrong one.
QString serverParams(const QString& file, const QString& password) {
    return QStringLiteral("DriverID=FB\r\nServer=%1\r\nDatabase=%2\r\nuser_name=%3\r\npassword=%4")
        .arg(qvtest::serverSetting("QV_TEST_FB_SERVER"),
             QDir(qvtest::serverSetting("QV_TEST_FB_DIR")).filePath(file),
             qvtest::serverSetting("QV_TEST_FB_USER"), password);
}

// A random name for each test keeps runs against the same server apart from each other's files.
QString uniqueFile() {
    return QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
}

} // namespace

TEST(FirebirdServer, StatementsAndMissingObjectsOverTheNetwork) {
    // The test is skipped when no server is configured.
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    db::Connection c(serverParams(uniqueFile(), qvtest::serverSetting("QV_TEST_FB_PASSWORD")));
    c.createDatabase();
    // With the flag set, the drop of a missing table passes; a misspelt keyword still throws,
    // because it is not a missing object.
    c.execute("drop table codici", true);
    try {
        c.execute("drop tabel codici", true);
        FAIL() << "syntax error ignored";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.isObjectNotFound()) << e.what();
    }
    c.execute("create table codici (id integer, testo varchar(10))");
    db::Query q(c, "select * from codici");
    // The row is inserted through the query itself, with the text given as raw bytes; after the
    // reconnect, fields looked up in upper case must give back the same bytes.
    q.append();
    q.fieldByName("id").setInt(3);
    q.fieldByName("testo").setValue(db::Value::fromBytes("\x80 caff\xE8"));
    q.post();
    q.close();
    c.reconnect();
    q.open();
    EXPECT_EQ(q.fieldByName("ID").asInt(), 3);
    EXPECT_EQ(q.fieldByName("TESTO").asBytes(), QByteArray("\x80 caff\xE8"));
    q.close();
    c.execute("drop table codici", true);
    // Once the table is dropped, reopening the query must fail.
    EXPECT_THROW(q.open(), db::DbError);
}

TEST(FirebirdServer, WrongPasswordIsAClearErrorWithoutThePassword) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    const QString file = uniqueFile();
    db::Connection(serverParams(file, qvtest::serverSetting("QV_TEST_FB_PASSWORD")))
        .createDatabase();
    // A second connection to the same file uses a wrong password.
    db::Connection c(serverParams(file, "Sbagliata-123"));
    try {
        c.connect();
        FAIL() << "wrong password accepted";
    } catch (const db::DbError& e) {
        // The error must name the file, carry the login code and SQLSTATE 28000, and leave out the
        // password that was tried.
        EXPECT_TRUE(e.message().contains(file)) << e.what();
        EXPECT_TRUE(e.hasCode(335544472)) << e.what(); // login refused
        EXPECT_EQ(e.sqlState(), "28000") << e.what();
        EXPECT_FALSE(e.message().contains("Sbagliata-123")) << e.what();
    }
    EXPECT_FALSE(c.connected());
}

// The target's text columns are WIN1252 and the program talks NONE: the
// server must take each byte as it is, in plain, fixed-length and blob text.
TEST(FirebirdServer, StoresAccentedTextIntoAWin1252TargetByteForByte) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    db::Connection c(serverParams(uniqueFile(), qvtest::serverSetting("QV_TEST_FB_PASSWORD")));
    // The new database's default character set is WIN1252.
    c.createDatabase(QStringLiteral("WIN1252"));
    c.execute("create table pazienti (id integer, cognome varchar(40), sigla char(3),"
              " diario blob sub_type text)");
    const QByteArray texts[] = {
        "Citt\xE0 di Castell\xF2",
        "\x80 12,50 \xE8 l'importo",
        "\xC0\xC8\xC9\xCC\xD2\xD9 \xE0\xE8\xE9\xEC\xF2\xF9",
        "\x93virgolette\x94 \x96 trattino",
    };
    int id = 0;
    {
        db::Query q(c, "select * from pazienti");
        for (const QByteArray& text : texts) {
            q.append();
            q.fieldByName("id").setInt(++id);
            q.fieldByName("cognome").setValue(db::Value::fromBytes(text));
            // The char(3) column gets exactly three bytes, so no padding is in play; the blob gets
            // the text twice with CRLF between, so line breaks pass through too.
            q.fieldByName("sigla").setValue(db::Value::fromBytes(text.left(3)));
            q.fieldByName("diario").setValue(db::Value::fromBytes(text + "\r\n" + text));
            q.post();
        }
    }
    // The reconnect makes the reads below come from the server, not from what the query held.
    c.reconnect();
    db::Query q(c, "select * from pazienti order by id");
    q.open();
    for (const QByteArray& text : texts) {
        ASSERT_FALSE(q.eof()) << text.toHex().constData();
        EXPECT_EQ(q.fieldByName("cognome").asBytes(), text);
        EXPECT_EQ(q.fieldByName("sigla").asBytes(), text.left(3));
        EXPECT_EQ(q.fieldByName("diario").asBytes(), text + "\r\n" + text);
        q.next();
    }
    EXPECT_TRUE(q.eof());
}

// Through a server short blobs come inside the rows: whatever the select's
// columns are called, repeated or unnamed expressions included, each value
// comes whole, a long one as well as a short one.
TEST(FirebirdServer, BlobsOfEveryKindOfColumnComeWhole) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    db::Connection c(serverParams(uniqueFile(), qvtest::serverSetting("QV_TEST_FB_PASSWORD")));
    c.createDatabase(QStringLiteral("WIN1252"));
    c.execute("create table schede (id integer, diario blob sub_type text, foto blob)");
    const QByteArray shortText = "Igiene annuale \xE8 fatta";
    // The short text is a few dozen bytes and the long one 9001, so both a short blob and a long
    // one are read.
    const QByteArray longText = QByteArray(9000, 'x') + "\xE0";
    // The binary value holds a NUL and bytes above 0x7F, so it must be neither cut at zero nor
    // converted.
    const QByteArray bytes("\x00\x01\xFF\x80", 4);
    {
        db::Query q(c, "select * from schede");
        int id = 0;
        for (const QByteArray& text : {shortText, longText}) {
            q.append();
            q.fieldByName("id").setInt(++id);
            q.fieldByName("diario").setValue(db::Value::fromBytes(text));
            q.fieldByName("foto").setValue(db::Value::fromBlob(bytes));
            q.post();
        }
    }
    // The select repeats diario and adds an unnamed expression, so the fields are read by position
    // rather than by name.
    db::Query q(c, "select diario, diario, foto, diario || '', id from schede order by id");
    q.open();
    for (const QByteArray& text : {shortText, longText}) {
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.field(0).asBytes(), text);
        EXPECT_EQ(q.field(1).asBytes(), text);
        EXPECT_EQ(q.field(2).asBytes(), bytes);
        EXPECT_EQ(q.field(3).asBytes(), text);
        q.next();
    }
    EXPECT_TRUE(q.eof());
}
