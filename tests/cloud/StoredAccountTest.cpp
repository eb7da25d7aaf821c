// SPDX-License-Identifier: Apache-2.0

#include "CloudFixture.h"

#include "addressing/CredentialCodec.h"
#include "support/TempFirebird.h"

#include <QJsonDocument>
#include <QJsonObject>

using cloudtest::Account;
using cloudtest::CloudServer;
using cloudtest::TempConfig;

namespace {

// Unlike SignInTest's sentinel, protoc stays at its default here.
TRecDatabase Sentinel() {
    TRecDatabase r;
    r.fgdb = QStringLiteral("untouched");
    r.login = true;
    r.loginfile = true;
    return r;
}

// Builds a [Cloud] section with Tipo=1 and the given Setup value; extra is appended as further
// lines.
QByteArray CloudSection(const QString& setup, const QString& extra = {}) {
    return ("[Cloud]\nTipo=1\nSetup=" + setup + "\n" + extra).toUtf8();
}

// Turns the character at index 40 into '1' if it is '0', and into '0' otherwise; the string must
// be longer than 40 characters.
QString OneDigitChanged(QString stored) {
    stored[40] = stored[40] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    return stored;
}

QString Read(const TempConfig& config, const char* key) {
    return config.file().ReadString("Cloud", key, "<none>");
}

} // namespace

// Each case gets a fresh folder; a null ini means no file is written, while "[Cloud]\n" makes a
// file with only the section.
TEST(StoredAccount, NoUsableCredentialsMeansTipoMinusOne) {
    const struct {
        const char* what;
        QByteArray ini;
    } cases[] = {
        {"no file at all", {}},
        {"empty section", "[Cloud]\n"},
        {"Setup not enciphered", CloudSection("7B7D")},
        {"Setup with one digit changed", CloudSection(OneDigitChanged(EncryptCredential("{}")))},
        {"Setup no JSON", CloudSection(EncryptCredential("usercloud=anna"))},
        {"Setup a JSON array", CloudSection(EncryptCredential("[\"anna\",\"pw\"]"))},
    };
    // In every case the file is opened exactly once, tipo becomes -1 and both the caller's record
    // and the open record stay untouched.
    for (const auto& c : cases) {
        TempConfig config;
        if (!c.ini.isNull())
            config.write(c.ini);
        TDMCloud1 m(config.opener());
        const TRecDatabase r = m.Accedi("", "", 0, Sentinel());
        EXPECT_EQ(m.RecCloud().tipo, -1) << c.what;
        EXPECT_EQ(m.RecCloudMsg(), "Credenziali Cloud non presenti") << c.what;
        EXPECT_EQ(r, Sentinel()) << c.what;
        EXPECT_EQ(m.recOpen(), TRecDatabase()) << c.what;
        EXPECT_EQ(config.opened, 1) << c.what;
    }
}

// The keys come in a different order, "port_ftp" is missing and an unknown "extra" member is
// present; the expected record shows tipo taken from the file's Tipo=1, and the missing ftp port
// filled in as "21".
TEST(StoredAccount, DescriptionFillsBothRecordsWithoutAServer) {
    // Written by hand, members in another order, no "port_ftp", "tipo" unlike
    // the file's: only the file's Tipo counts.
    const QString description =
        R"({"port":"3307","pwd":"db\"pw\\","user":"dbuser","host":"db.example","schema":"abc",)"
        R"("pwdcloud":"Pw-1","usercloud":"studio","host_ftp":"ftp.example","user_ftp":"fu",)"
        R"("pwd_ftp":"fp","tipo":2,"extra":[1,2]})";
    TempConfig config;
    config.write(CloudSection(EncryptCredential(description)));
    TDMCloud1 m(config.opener());
    const TRecDatabase r = m.Accedi("", "", 0, Sentinel());

    const TRecCloud expected{.tipo = 1,
                             .usercloud = "studio",
                             .pwdcloud = "Pw-1",
                             .schema = "abc",
                             .host = "db.example",
                             .user = "dbuser",
                             .pwd = "db\"pw\\",
                             .port = "3307",
                             .host_ftp = "ftp.example",
                             .user_ftp = "fu",
                             .pwd_ftp = "fp",
                             .port_ftp = "21"};
    EXPECT_EQ(m.RecCloud(), expected);
    TRecDatabase open;
    open.schema = "abc";
    open.host = "db.example";
    open.user = "dbuser";
    // The quote and backslash in the description's password survive the JSON decoding as plain
    // characters.
    open.pwd = "db\"pw\\";
    open.role = "3307";
    open.protoc = 2;
    EXPECT_EQ(m.recOpen(), open);
    // The result is written from the record; login flags are not touched.
    EXPECT_EQ(r, open);
    EXPECT_EQ(m.RecCloudMsg(), "");
    EXPECT_FALSE(m.FDConnectionUser.connected());

    // Schema names follow the account's prefix and the file kind.
    const struct {
        int kind;
        const char* name;
    } names[] = {{0, "abc_p_pazienti"}, {1, "abc_c_pazienti"}, {2, "abc_a_pazienti"},
                 {3, "abc_m_pazienti"}, {4, "abcpazienti"},    {-1, "abcpazienti"}};
    for (const auto& n : names)
        EXPECT_EQ(m.getschemaname("pazienti", n.kind), n.name) << n.kind;

    // Remembered from now on.
    QFile::remove(config.path());
    EXPECT_EQ(m.Accedi("", "", 0), open);
    EXPECT_EQ(config.opened, 1);
}

// With no password the account counts as missing (tipo -1), yet the description still fills the
// result: schema, protoc 2, and fgdb cleared from the sentinel's value to empty.
TEST(StoredAccount, DescriptionWithoutPasswordStillWritesTheResult) {
    TempConfig config;
    config.write(CloudSection(EncryptCredential(R"({"usercloud":"studio","schema":"abc"})")));
    TDMCloud1 m(config.opener());
    const TRecDatabase r = m.Accedi("", "", 0, Sentinel());
    EXPECT_EQ(m.RecCloud().tipo, -1);
    EXPECT_EQ(m.RecCloudMsg(), "Credenziali Cloud non presenti");
    EXPECT_EQ(m.RecCloud().port_ftp, "21");
    EXPECT_EQ(r.schema, "abc");
    EXPECT_EQ(r.protoc, 2);
    EXPECT_EQ(r.fgdb, "");
}

TEST_F(CloudServer, WrittenAccountIsReadBackByANewModule) {
    // The password carries a quote, a backslash and a non-ASCII letter to test the round trip
    // through the file.
    addAccount({.login = "studio.bianchi",
                .password = "P\"w\\è-1",
                .tipo = 2,
                .schema = "bianchi",
                .serverFtp = "ftp.bianchi.example",
                .portFtp = ""});
    TDMCloud1 writer(config.opener());
    writer.Accedi("studio.bianchi", "P\"w\\è-1", 0);
    ASSERT_EQ(writer.RecCloudMsg(), "OK. Account Cloud Dati e Immagini");
    writer.ScriviCredenziali();

    EXPECT_EQ(Read(config, "tipo"), "2");
    EXPECT_EQ(DecryptCredential(Read(config, "user")), "studio.bianchi");
    EXPECT_EQ(DecryptCredential(Read(config, "pwd")), "P\"w\\è-1");
    // The decrypted description is single-line JSON without spaces, with twelve members and tipo
    // stored as a number.
    const QString setup = DecryptCredential(Read(config, "Setup"));
    EXPECT_FALSE(setup.contains(' ')) << qPrintable(setup);
    EXPECT_FALSE(setup.contains('\n')) << qPrintable(setup);
    const QJsonObject json = QJsonDocument::fromJson(setup.toUtf8()).object();
    EXPECT_EQ(json.size(), 12);
    EXPECT_TRUE(json.value("tipo").isDouble());
    EXPECT_EQ(json.value("tipo").toInt(), 2);
    EXPECT_EQ(json.value("pwdcloud").toString(), "P\"w\\è-1");
    EXPECT_EQ(json.value("port_ftp").toString(), "");
    // Written one key at a time, in this order.
    const QByteArray text = config.text();
    // Positions in the raw text show the order of the four writes.
    const qsizetype tipo = text.indexOf("Tipo="), user = text.indexOf("user="),
                    pwd = text.indexOf("pwd="), setupAt = text.indexOf("Setup=");
    EXPECT_TRUE(tipo >= 0 && tipo < user && user < pwd && pwd < setupAt) << text.constData();

    // A new module takes everything from the file, not from the server.
    admin->execute("drop schema " + db::MySqlConnection::quoteIdentifier(accountDb));
    TDMCloud1 reader(config.opener());
    const TRecDatabase r = reader.Accedi("", "", 0, Sentinel());
    TRecCloud expected = writer.RecCloud();
    expected.port_ftp = "21";
    EXPECT_EQ(reader.RecCloud(), expected);
    TRecDatabase open = writer.recOpen();
    EXPECT_EQ(reader.recOpen(), open);
    EXPECT_EQ(r, open);
    EXPECT_EQ(reader.recOpen().protoc, 2);
    EXPECT_EQ(reader.RecCloudMsg(), "");
}

// A type 1 account first leaves its login, password and description in the file.
TEST_F(CloudServer, TypeZeroKeepsTheStoredLoginForTheNextSignIn) {
    addAccount({.login = "vecchio", .password = "Vecchia-1", .tipo = 1});
    addAccount({.login = "dati", .password = "pw", .tipo = 0});
    // An earlier account of type 1 left its login, password and description.
    {
        TDMCloud1 earlier(config.opener());
        earlier.Accedi("vecchio", "Vecchia-1", 0);
        earlier.ScriviCredenziali();
    }
    const QString user = Read(config, "user");
    const QString pwd = Read(config, "pwd");
    ASSERT_NE(Read(config, "Setup"), "<none>");

    TDMCloud1 m(config.opener());
    m.Accedi("dati", "pw", 0);
    ASSERT_EQ(m.RecCloudMsg(), "OK. Account Cloud Dati");
    // Writing a type 0 account removes Setup but leaves the earlier login and password in place.
    m.ScriviCredenziali();
    EXPECT_EQ(Read(config, "Tipo"), "0");
    EXPECT_EQ(Read(config, "Setup"), "<none>");
    EXPECT_EQ(Read(config, "user"), user);
    EXPECT_EQ(Read(config, "pwd"), pwd);

    // With no description left, the next module signs in with those two.
    TDMCloud1 next(config.opener());
    const TRecDatabase r = next.Accedi("", "", 0, Sentinel());
    EXPECT_EQ(next.RecCloudMsg(), "OK. Account Cloud Immagini");
    EXPECT_EQ(next.RecCloud().usercloud, "vecchio");
    EXPECT_EQ(r, next.recOpen());
}

TEST(StoredAccount, WriteThatCannotReachTheFileIsRaised) {
    TempConfig config;
    // The opener points below folders that do not exist, so writing the credentials cannot create
    // the file and must raise ConfigFileError.
    TDMCloud1 m([&config] {
        return std::make_unique<ConfigFile>(config.path() + "/no/such/dir/config.ini");
    });
    EXPECT_THROW(m.ScriviCredenziali(), ConfigFileError);
}
