// SPDX-License-Identifier: Apache-2.0

#include "CloudFixture.h"

#include "cloud/CloudError.h"
#include "support/TempFirebird.h"

#include <QFile>

using cloudtest::Account;
using cloudtest::CloudServer;

namespace {

// A record the module must hand back untouched when it describes nothing.
TRecDatabase Sentinel() {
    // Every field set here differs from a default TRecDatabase, so comparing a result with
    // Sentinel() shows whether the module wrote to it at all.
    TRecDatabase r;
    r.fgdb = QStringLiteral("untouched");
    r.login = true;
    r.loginfile = true;
    r.protoc = 9;
    return r;
}

} // namespace

TEST_F(CloudServer, SignInFillsBothRecordsFromTheAccountRow) {
    addAccount({.login = "studio.rossi",
                .password = "Segreto-1",
                .tipo = 2,
                .schema = "rossi",
                .serverFtp = "ftp.rossi.example",
                .userFtp = "rossi_ftp",
                .pwdFtp = "ftp-Segreto",
                .portFtp = ""});
    TDMCloud1 m(config.opener());
    // The fourth argument is the caller's record; on success it is replaced as a whole, as the
    // check below shows.
    const TRecDatabase r = m.Accedi("studio.rossi", "Segreto-1", 0, Sentinel());

    const QString host = qvtest::serverSetting("QV_TEST_MYSQL_HOST");
    const QString port = qvtest::serverSetting("QV_TEST_MYSQL_PORT");
    const QString user = qvtest::serverSetting("QV_TEST_MYSQL_USER");
    const QString pwd = qvtest::serverSetting("QV_TEST_MYSQL_PASSWORD");
    EXPECT_EQ(m.RecCloudMsg(), "OK. Account Cloud Dati e Immagini");

    // The expected record carries the port in role and protoc 2; fields not set here must stay at
    // their defaults, such as fgdb and the login flags.
    TRecDatabase open;
    open.user = user;
    open.pwd = pwd;
    open.host = host;
    open.role = port;
    open.schema = "rossi";
    open.protoc = 2;
    EXPECT_EQ(m.recOpen(), open);
    // The result is the whole record, so the caller's own values are gone.
    EXPECT_EQ(r, open);

    // The account record pairs the row's cloud login with the server columns that addAccount
    // filled from the test settings; an empty port_ftp in the row stays empty here.
    const TRecCloud expected{.tipo = 2,
                             .usercloud = "studio.rossi",
                             .pwdcloud = "Segreto-1",
                             .schema = "rossi",
                             .host = host,
                             .user = user,
                             .pwd = pwd,
                             .port = port,
                             .host_ftp = "ftp.rossi.example",
                             .user_ftp = "rossi_ftp",
                             .pwd_ftp = "ftp-Segreto",
                             .port_ftp = ""};
    EXPECT_EQ(m.RecCloud(), expected);

    // The practice's connection is configured from the row but left closed;
    // the account database is closed again.
    EXPECT_FALSE(m.FDConnectionCloud.connected());
    EXPECT_FALSE(m.FDConnectionUser.connected());
    EXPECT_EQ(m.FDConnectionUser.param("Server"), host);
    EXPECT_EQ(m.FDConnectionUser.param("Port"), port);
    EXPECT_EQ(m.FDConnectionUser.param("User_Name"), user);
    EXPECT_EQ(m.FDConnectionUser.param("Password"), pwd);
    EXPECT_EQ(m.FDConnectionUser.param("DriverID"), "MySQL");
    // The listing query is prepared but not run; DSAssociazione is bound to it.
    EXPECT_FALSE(m.FDAssociazione.sql().isEmpty());
    EXPECT_FALSE(m.FDAssociazione.isOpen());
    EXPECT_EQ(m.DSAssociazione.DataSet, &m.FDAssociazione);
}

// tipo 3 and -1 both give the undefined message, which has two spaces where a type name would go.
// One module signs in five times in a row, each sign-in replacing the last.
TEST_F(CloudServer, SignInMessageNamesTheAccountType) {
    const struct {
        int tipo;
        const char* message;
    } cases[] = {
        {0, "OK. Account Cloud Dati"},
        {1, "OK. Account Cloud Immagini"},
        {2, "OK. Account Cloud Dati e Immagini"},
        {3, "OK. Account  non definito"},
        {-1, "OK. Account  non definito"},
    };
    for (const auto& c : cases)
        addAccount(
            {.login = QStringLiteral("tipo%1").arg(c.tipo), .password = "pw", .tipo = c.tipo});
    TDMCloud1 m(config.opener());
    for (const auto& c : cases) {
        m.Accedi(QStringLiteral("tipo%1").arg(c.tipo), "pw", 0);
        EXPECT_EQ(m.RecCloudMsg(), c.message) << c.tipo;
        EXPECT_EQ(m.RecCloud().tipo, c.tipo);
    }
}

// Unknown or empty login, and passwords differing by case, a trailing space or emptiness, are all
// refused.
TEST_F(CloudServer, RefusedSignInChangesNeitherRecordNorResult) {
    addAccount({.login = "anna", .password = "Segreto", .tipo = 1, .schema = "anna"});
    addAccount({.login = "bruno", .password = "pw", .tipo = 2, .schema = "bruno"});
    const struct {
        const char* user;
        const char* pwd;
        const char* message;
    } cases[] = {
        {"nessuno", "Segreto", "Utente errato"}, {"", "Segreto", "Utente errato"},
        {"anna", "segreto", "Password Errata"},  {"anna", "SEGRETO", "Password Errata"},
        {"anna", "Segreto ", "Password Errata"}, {"anna", "", "Password Errata"},
    };
    TDMCloud1 m(config.opener());
    // A first successful sign-in sets the state that each refused attempt below must leave as it
    // was.
    m.Accedi("bruno", "pw", 0);
    const TRecDatabase open = m.recOpen();
    const TRecCloud account = m.RecCloud();
    for (const auto& c : cases) {
        // Kind 1 and the sentinel differ from that first sign-in, so any partial write would show
        // in the checks.
        const TRecDatabase r = m.Accedi(c.user, c.pwd, 1, Sentinel());
        EXPECT_EQ(m.RecCloudMsg(), c.message) << c.user << "/" << c.pwd;
        EXPECT_EQ(r, Sentinel()) << c.user << "/" << c.pwd;
        EXPECT_EQ(m.recOpen(), open);
        EXPECT_EQ(m.RecCloud(), account);
        EXPECT_FALSE(m.FDConnectionCloud.connected());
    }
}

TEST_F(CloudServer, RememberedAccountNeedsNeitherFileNorServer) {
    addAccount({.login = "anna", .password = "Segreto", .tipo = 0, .schema = "anna"});
    TDMCloud1 m(config.opener());
    // After this success the module keeps both records; Setfilename sets fgdb in the open record.
    m.Accedi("anna", "Segreto", 0);
    ASSERT_EQ(m.RecCloudMsg(), "OK. Account Cloud Dati");
    m.Setfilename("pazienti");
    EXPECT_EQ(m.recOpen().fgdb, "pazienti");

    // Neither the account database nor the file is there any more.
    admin->execute("drop schema " + db::MySqlConnection::quoteIdentifier(accountDb));
    const QByteArray settings = config.text();
    QFile::remove(config.path());
    config.opened = 0;

    // Empty user and password reuse the remembered records: the result is the open record, fgdb
    // and schema included, with no file opened and no server reached; the kind 3 given does not
    // change the message.
    const TRecDatabase r = m.Accedi("", "", 3, Sentinel());
    EXPECT_EQ(r, m.recOpen());
    EXPECT_EQ(r.fgdb, "pazienti");
    EXPECT_EQ(r.schema, "anna");
    EXPECT_EQ(m.RecCloudMsg(), "OK. Account Cloud Dati");
    EXPECT_EQ(config.opened, 0);
    EXPECT_FALSE(QFile::exists(config.path()));
    EXPECT_FALSE(m.FDConnectionCloud.connected());

    // A user or password given signs in anew, and now fails at the server.
    config.write(settings);
    EXPECT_THROW(m.Accedi("anna", "Segreto", 0), db::DbError);
}

// "-" makes addAccount store no port at all; "33o6" stores a port that is not a number.
TEST_F(CloudServer, DatabasePortOfTheAccount) {
    addAccount({.login = "vuota", .password = "pw", .portDb = "-"});
    addAccount({.login = "lettere", .password = "pw", .portDb = "33o6"});
    TDMCloud1 m(config.opener());

    // An empty port leaves the practice's connection on its default port.
    m.Accedi("vuota", "pw", 0);
    EXPECT_EQ(m.recOpen().role, "");
    EXPECT_EQ(m.FDConnectionUser.param("Port"), "");

    // A port that is no number stops the sign-in after the records are filled.
    TDMCloud1 other(config.opener());
    try {
        other.Accedi("lettere", "pw", 0);
        FAIL() << "non-numeric port accepted";
    } catch (const CloudError& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains("33o6")) << e.what();
    }
    // The account record is already filled when the error is raised, but no message is set and no
    // connection stays open.
    EXPECT_EQ(other.RecCloud().port, "33o6");
    EXPECT_EQ(other.RecCloudMsg(), "");
    EXPECT_FALSE(other.FDConnectionCloud.connected());
}

// Only the cloud server's password is changed, so the sign-in fails at the server's login; 1045 is
// MySQL's access-denied error.
TEST_F(CloudServer, CloudServerLoginComesFromTheSettings) {
    addAccount({.login = "anna", .password = "Segreto"});
    config.file().WriteString("CloudServer", "Password", "non-questa");
    TDMCloud1 m(config.opener());
    try {
        m.Accedi("anna", "Segreto", 0);
        FAIL() << "wrong cloud server password accepted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.hasCode(1045)) << e.what();
    }
    EXPECT_FALSE(m.FDConnectionCloud.connected());
}

// A plain test with no server: the settings lack Server, and the error must name the section, the
// key and the file's path.
TEST(CloudSettings, SignInWithoutServerAddressIsAClearError) {
    cloudtest::TempConfig config;
    config.write("[CloudServer]\nDatabase=cloudquelvar\n");
    TDMCloud1 m(config.opener());
    try {
        m.Accedi("anna", "Segreto", 0);
        FAIL() << "signed in without a server address";
    } catch (const CloudError& e) {
        const QString text = QString::fromStdString(e.what());
        EXPECT_TRUE(text.contains("[CloudServer]")) << e.what();
        EXPECT_TRUE(text.contains("\"Server\"")) << e.what();
        EXPECT_TRUE(text.contains(config.path())) << e.what();
    }
    EXPECT_FALSE(m.FDConnectionCloud.connected());
    EXPECT_EQ(m.RecCloudMsg(), "");
}
