// SPDX-License-Identifier: Apache-2.0

#include "db/DbError.h"
#include "db/mysql/MySqlConnection.h"
#include "db/mysql/MySqlQuery.h"
#include "support/TempFirebird.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace {

// The parameters are CRLF-separated key=value lines built from the test server settings. The
// password is passed in so a test can try a wrong one. A Database line is added only when a schema
// is named, so the admin connection opens without a default schema.
QString mysqlParams(const QString& password, const QString& database = {}) {
    QString text =
        QStringLiteral("DriverID=MySQL\r\nServer=%1\r\nPort=%2\r\nuser_name=%3\r\npassword=%4")
            .arg(qvtest::serverSetting("QV_TEST_MYSQL_HOST"),
                 qvtest::serverSetting("QV_TEST_MYSQL_PORT"),
                 qvtest::serverSetting("QV_TEST_MYSQL_USER"), password);
    if (!database.isEmpty())
        text += QStringLiteral("\r\nDatabase=") + database;
    return text;
}

// A schema of its own for one test, dropped at the end.
class MySqlSchema : public ::testing::Test {
protected:
    // Each test gets its own schema, named qv_ plus the first 12 characters of a random UUID, so
    // runs never share tables. The admin connection creates it, and c is bound to it but left
    // unconnected: each test calls connect() itself.
    void SetUp() override {
        QV_REQUIRE_SERVER("QV_TEST_MYSQL_HOST");
        name = "qv_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        admin = std::make_unique<db::MySqlConnection>(
            mysqlParams(qvtest::serverSetting("QV_TEST_MYSQL_PASSWORD")));
        admin->connect();
        admin->execute("create schema " + db::MySqlConnection::quoteIdentifier(name));
        c = std::make_unique<db::MySqlConnection>(
            mysqlParams(qvtest::serverSetting("QV_TEST_MYSQL_PASSWORD"), name));
    }
    // Nothing is dropped when SetUp stopped before admin existed. "if exists" is needed because
    // one test drops the schema itself.
    void TearDown() override {
        if (admin)
            admin->execute("drop schema if exists " + db::MySqlConnection::quoteIdentifier(name));
    }
    // name is the unquoted schema name. admin works outside the schema and owns its creation and
    // removal; c works inside it.
    QString name;
    std::unique_ptr<db::MySqlConnection> admin;
    std::unique_ptr<db::MySqlConnection> c;
};

} // namespace

// The placeholder is written :L and bound as "l", so parameter names match in any case. Each
// attempt is bound as a value, so it matches no login and the drop inside the third never runs.
TEST_F(MySqlSchema, ParameterisedSelectKeepsAnInjectionAttemptAValue) {
    c->connect();
    c->execute("create table clienti (login varchar(40), tipo int, port_db varchar(10), "
               "saldo decimal(10,2), nato date, nota text)");
    c->execute("insert into clienti values ('anna', 2, '3306', -12.50, '1980-02-29', "
               "'caff\xC3\xA8 \xE2\x82\xAC')");
    c->execute("insert into clienti values ('bruno', 1, null, null, null, null)");

    db::MySqlQuery q(*c, "SELECT * FROM clienti where login = :L");
    for (const char* attempt : {"x' or '1'='1", "anna' -- ", "anna'; drop table clienti; --"}) {
        q.close();
        q.setParam("l", QString::fromUtf8(attempt));
        q.open();
        EXPECT_TRUE(q.eof()) << attempt;
    }
    q.close();
    q.setParam("L", QStringLiteral("anna"));
    q.open();
    ASSERT_FALSE(q.eof());
    // Field lookup ignores case, as LOGIN and Port_DB show.
    EXPECT_EQ(q.fieldByName("LOGIN").asText(), "anna");
    EXPECT_EQ(q.fieldByName("tipo").asInt(), 2);
    EXPECT_EQ(q.fieldByName("Port_DB").asText(), "3306");
    // -12.50 in a decimal(10,2) reads back as the exact scaled integer -1250 at scale 2, not as a
    // double.
    EXPECT_EQ(q.fieldByName("saldo").asValue(), db::Value::fromScaled(-1250, 2));
    EXPECT_EQ(q.fieldByName("nato").asValue(), db::Value::fromDate(QDate(1980, 2, 29)));
    // The UTF-8 bytes inserted for è and € must read back as those characters.
    EXPECT_EQ(q.fieldByName("nota").asText(), QStringLiteral("caffè €"));
    q.next();
    EXPECT_TRUE(q.eof());

    q.close();
    q.setParam("L", QStringLiteral("bruno"));
    q.open();
    // For bruno's null columns, null text reads as an empty string and a null decimal as a default
    // Currency. For an unknown name, findField returns nullptr while fieldByName throws.
    EXPECT_TRUE(q.fieldByName("port_db").isNull());
    EXPECT_EQ(q.fieldByName("port_db").asText(), "");
    EXPECT_EQ(q.fieldByName("saldo").asCurrency(), Currency());
    EXPECT_EQ(q.findField("assente"), nullptr);
    EXPECT_THROW(q.fieldByName("assente"), db::DbError);

    // Both rows still exist, so none of the injection attempts touched the table.
    db::MySqlQuery count(*c, "select count(*) from clienti");
    count.open();
    EXPECT_EQ(count.field(0).asInt(), 2);
}

TEST_F(MySqlSchema, ExecuteIgnoresOnlyObjectNotFound) {
    c->connect();
    // The second argument ignores only "object not found". The same drop without it throws, and a
    // syntax error still throws with it, carrying code 1064 and SQLSTATE 42000.
    c->execute("drop table nessuna", true);
    EXPECT_THROW(c->execute("drop table nessuna"), db::DbError);
    try {
        c->execute("drop tabel nessuna", true);
        FAIL() << "syntax error ignored";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.hasCode(1064)) << e.what();
        EXPECT_EQ(e.sqlState(), "42000");
    }
}

TEST_F(MySqlSchema, QuotedIdentifiersAndDroppingWhileWalkingAListing) {
    // A backtick inside a name is doubled and the whole name is wrapped in backticks, which lets a
    // name with a backtick and a space be created.
    EXPECT_EQ(db::MySqlConnection::quoteIdentifier("a`b"), "`a``b`");
    c->connect();
    const QString odd = "tab`ella strana";
    c->execute("create table " + db::MySqlConnection::quoteIdentifier(odd) + " (id int)");
    db::MySqlQuery tables(*c, "show tables");
    tables.open();
    ASSERT_FALSE(tables.eof());
    EXPECT_EQ(tables.field(0).asText(), odd);

    // Walk a listing and drop the schema found while the listing is open.
    db::MySqlQuery listing(*admin, "show schemas like\n'" + name + "'");
    listing.open();
    ASSERT_FALSE(listing.eof());
    // The schema is dropped through the same admin connection while its listing is still open.
    // next() must then reach eof, and a fresh open finds nothing. TearDown's "if exists" keeps the
    // later drop from failing.
    admin->execute("drop schema " + listing.field(0).asText());
    listing.next();
    EXPECT_TRUE(listing.eof());
    listing.close();
    listing.open();
    EXPECT_TRUE(listing.eof());
}

TEST(MySql, WrongPasswordAndMissingDriverAreClearErrors) {
    QV_REQUIRE_SERVER("QV_TEST_MYSQL_HOST");
    // The connection must fail with code 1045, and its message must name the host but never
    // contain the password it was given.
    db::MySqlConnection c(mysqlParams("Sbagliata-456"));
    try {
        c.connect();
        FAIL() << "wrong password accepted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.hasCode(1045)) << e.what();
        EXPECT_TRUE(e.message().contains(qvtest::serverSetting("QV_TEST_MYSQL_HOST"))) << e.what();
        EXPECT_FALSE(e.message().contains("Sbagliata-456")) << e.what();
    }
    EXPECT_FALSE(c.connected());
    // These parameters have no DriverID line, and connect must report that as a DbError.
    db::MySqlConnection noDriver("Server=127.0.0.1\r\nuser_name=root");
    EXPECT_THROW(noDriver.connect(), db::DbError);
}
