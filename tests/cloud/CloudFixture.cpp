// SPDX-License-Identifier: Apache-2.0

#include "CloudFixture.h"

#include "db/mysql/MySqlQuery.h"
#include "support/TempFirebird.h"

#include <QFile>
#include <QUuid>

namespace cloudtest {

// dir_ is declared before path_ in the header, so the QTemporaryDir already exists when filePath
// runs here; swapping the two members would build the path from a folder that is not yet
// constructed.
TempConfig::TempConfig() : path_(dir_.filePath(QStringLiteral("config.ini"))) {}

// Truncates first, so the file holds exactly the given bytes afterwards; a failed open or a short
// write throws instead of leaving a half-written settings file for the test to trip over later.
void TempConfig::write(const QByteArray& text) const {
    QFile f(path_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        throw std::runtime_error("cannot write the test config.ini");
}

// A file that cannot be opened, for example one a test has removed, reads back as an empty array,
// the same as an empty file.
QByteArray TempConfig::text() const {
    QFile f(path_);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The returned callable captures this, so the TempConfig must outlive every module that keeps it.
// Each call bumps opened and hands out a fresh ConfigFile on path_, which is how tests count the
// module's own reads of the settings; file() does not go through here and counts nothing.
TDMCloud1::ConfigOpener TempConfig::opener() {
    return [this] {
        ++opened;
        return std::make_unique<ConfigFile>(path_);
    };
}

// Builds the admin connection string as CRLF-separated key=value lines from the four test server
// settings.
QString adminParams() {
    return QStringLiteral("DriverID=MySQL\r\nServer=%1\r\nPort=%2\r\nuser_name=%3\r\npassword=%4")
        .arg(qvtest::serverSetting("QV_TEST_MYSQL_HOST"),
             qvtest::serverSetting("QV_TEST_MYSQL_PORT"),
             qvtest::serverSetting("QV_TEST_MYSQL_USER"),
             qvtest::serverSetting("QV_TEST_MYSQL_PASSWORD"));
}

// The server requirement is checked before anything else, so without a configured host no
// connection is attempted and admin stays null for TearDown.
void CloudServer::SetUp() {
    QV_REQUIRE_SERVER("QV_TEST_MYSQL_HOST");
    // The Id128 form is 32 hex digits without braces; its first ten make both names, e.g. "qvacc_"
    // plus ten digits and "qvp" plus the same ten, so each test works in schemas of its own.
    const QString id = QUuid::createUuid().toString(QUuid::Id128).left(10);
    accountDb = QStringLiteral("qvacc_") + id;
    prefix = QStringLiteral("qvp") + id;
    admin = std::make_unique<db::MySqlConnection>(adminParams());
    // The connection must be open before createSchema and the table below use it.
    admin->connect();
    // Going through createSchema records the account database in created_, so TearDown drops it
    // together with its table.
    createSchema(accountDb);
    // The column order here is the order the positional insert in addAccount relies on, since that
    // insert names no columns.
    admin->execute(QStringLiteral("create table %1.clienti (login varchar(60), "
                                  "password varchar(60), user_db varchar(60), pwd_db varchar(60), "
                                  "server_db varchar(60), port_db varchar(10), "
                                  "schema_name varchar(60), server_ftp varchar(60), "
                                  "user_ftp varchar(60), pwd_ftp varchar(60), "
                                  "port_ftp varchar(10), tipo int)")
                       .arg(db::MySqlConnection::quoteIdentifier(accountDb)));
    // Points the [CloudServer] section at the test server and the fresh account database, so a
    // module built on config.opener() signs in against this table.
    config.file().WriteString(QStringLiteral("CloudServer"), QStringLiteral("Server"),
                              qvtest::serverSetting("QV_TEST_MYSQL_HOST"));
    config.file().WriteString(QStringLiteral("CloudServer"), QStringLiteral("Port"),
                              qvtest::serverSetting("QV_TEST_MYSQL_PORT"));
    config.file().WriteString(QStringLiteral("CloudServer"), QStringLiteral("Database"), accountDb);
    config.file().WriteString(QStringLiteral("CloudServer"), QStringLiteral("User_Name"),
                              qvtest::serverSetting("QV_TEST_MYSQL_USER"));
    config.file().WriteString(QStringLiteral("CloudServer"), QStringLiteral("Password"),
                              qvtest::serverSetting("QV_TEST_MYSQL_PASSWORD"));
    // Counts start at zero for the test body, so only opens made by modules under test are seen.
    config.opened = 0;
}

void CloudServer::TearDown() {
    // If SetUp stopped before the connection was made, there is nothing to drop and no connection
    // to drop it with.
    if (!admin)
        return;
    // "if exists" keeps a test that already dropped one of these schemas itself, such as the
    // account database, from failing here.
    for (const QString& name : created_)
        admin->execute(QStringLiteral("drop schema if exists ") +
                       db::MySqlConnection::quoteIdentifier(name));
}

void CloudServer::addAccount(const Account& a) {
    db::MySqlQuery insert(*admin,
                          QStringLiteral("insert into %1.clienti values (:login, :password, "
                                         ":user_db, :pwd_db, :server_db, :port_db, :schema_name, "
                                         ":server_ftp, :user_ftp, :pwd_ftp, :port_ftp, :tipo)")
                              .arg(db::MySqlConnection::quoteIdentifier(accountDb)));
    insert.setParam(QStringLiteral("login"), a.login);
    insert.setParam(QStringLiteral("password"), a.password);
    insert.setParam(QStringLiteral("user_db"), qvtest::serverSetting("QV_TEST_MYSQL_USER"));
    insert.setParam(QStringLiteral("pwd_db"), qvtest::serverSetting("QV_TEST_MYSQL_PASSWORD"));
    insert.setParam(QStringLiteral("server_db"), qvtest::serverSetting("QV_TEST_MYSQL_HOST"));
    // Three cases: an empty portDb stores the test server's port; "-" stores a null string, i.e.
    // no port; anything else is stored as given, e.g. "33o6".
    insert.setParam(QStringLiteral("port_db"), a.portDb.isEmpty()
                                                   ? qvtest::serverSetting("QV_TEST_MYSQL_PORT")
                                               : a.portDb == QLatin1String("-") ? QString()
                                                                                : a.portDb);
    // Only a null schema falls back to prefix; an empty but non-null string is stored as it is.
    insert.setParam(QStringLiteral("schema_name"), a.schema.isNull() ? prefix : a.schema);
    insert.setParam(QStringLiteral("server_ftp"), a.serverFtp);
    insert.setParam(QStringLiteral("user_ftp"), a.userFtp);
    insert.setParam(QStringLiteral("pwd_ftp"), a.pwdFtp);
    insert.setParam(QStringLiteral("port_ftp"), a.portFtp);
    insert.setParam(QStringLiteral("tipo"), db::Value::fromInt(a.tipo));
    insert.execSql();
}

void CloudServer::createSchema(const QString& name) {
    // The name is recorded only after the create succeeded, so a failing create leaves nothing for
    // TearDown to drop.
    admin->execute(QStringLiteral("create schema ") + db::MySqlConnection::quoteIdentifier(name));
    created_.append(name);
}

// Matches with startsWith on the text, not with SQL LIKE, so '%' or '_' in start are literal.
// Sorting by UTF-16 code unit makes results comparable: with the same prefix, "XpXpazienti" sorts
// before "_c_pazienti" because 'X' is below '_'.
QStringList CloudServer::schemasLike(const QString& start) {
    db::MySqlQuery q(*admin, QStringLiteral("show schemas"));
    QStringList names;
    for (q.open(); !q.eof(); q.next())
        if (q.field(0).asText().startsWith(start))
            names.append(q.field(0).asText());
    names.sort();
    return names;
}

// Exact, case-sensitive comparison against every name the server lists.
bool CloudServer::schemaExists(const QString& name) {
    db::MySqlQuery q(*admin, QStringLiteral("show schemas"));
    for (q.open(); !q.eof(); q.next())
        if (q.field(0).asText() == name)
            return true;
    return false;
}

} // namespace cloudtest
