// SPDX-License-Identifier: Apache-2.0

#include "cloud/TDMCloud1.h"

#include "addressing/DbParams.h"

#include "addressing/CredentialCodec.h"
#include "addressing/IntegerText.h"
#include "cloud/AccountDescription.h"
#include "cloud/CloudError.h"
#include "cloud/CloudSettings.h"
#include "cloud/LikePattern.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <optional>

TDMCloud1* DMCloud1 = nullptr;

namespace {

const QString kCloud = QStringLiteral("Cloud");
// ":P" is bound in SetListingSql. "like binary" makes the match compare bytes, so case counts.
const QString kListingSql = QStringLiteral("show schemas where `Database` like binary\n:P");

// Names the account kinds 0 to 2. Every other value, including the -1 set when no credentials
// exist, gets the "not defined" text.
QString AccountTypeText(std::int32_t tipo) {
    switch (tipo) {
    case 0:
        return QCoreApplication::translate("TDMCloud1", "Cloud Dati");
    case 1:
        return QCoreApplication::translate("TDMCloud1", "Cloud Immagini");
    case 2:
        return QCoreApplication::translate("TDMCloud1", "Cloud Dati e Immagini");
    default:
        return QCoreApplication::translate("TDMCloud1", " non definito");
    }
}

// Closes the account-database connection however the sign-in ends.
struct DisconnectOnExit {
    // Held by reference. The destructor disconnects on every return from SignIn and on every
    // exception leaving it.
    db::MySqlConnection& connection;
    ~DisconnectOnExit() { connection.disconnect(); }
};

} // namespace

// Both connections start with only the driver set. FDQueryUser runs on the account-database
// connection, and FDAssociazione on the practice's connection, which DSAssociazione points at.
TDMCloud1::TDMCloud1(ConfigOpener openConfig)
    : FDConnectionCloud(QStringLiteral("DriverID=MySQL")),
      FDQueryUser(FDConnectionCloud, QStringLiteral("SELECT * FROM clienti where login = :L")),
      FDConnectionUser(QStringLiteral("DriverID=MySQL")),
      FDAssociazione(FDConnectionUser), DSAssociazione{&FDAssociazione},
      openConfig_(std::move(openConfig)) {}

// Tries sources in order: explicit credentials, then an account already in memory, then the
// enciphered Setup description, then the separately stored user and password. Only the first and
// last contact the account database.
TRecDatabase TDMCloud1::Accedi(const QString& user, const QString& pwd, int tipofile,
                               TRecDatabase result) {
    if (!user.isEmpty() || !pwd.isEmpty())
        return SignIn(user, pwd, tipofile, std::move(result));

    // An account already signed in returns the current open record without reading config. The
    // result passed in is ignored.
    if (!FRecCloud.usercloud.isEmpty() && !FRecCloud.pwdcloud.isEmpty())
        return FrecOpen;

    QString storedUser;
    QString storedPwd;
    {
        // The config is released at the end of this block, before SignIn opens it again.
        const std::unique_ptr<ConfigFile> config = openConfig_();
        // -1 when the key is absent.
        FRecCloud.tipo = config->ReadInteger(kCloud, QStringLiteral("tipo"), -1);
        const QString setup = config->ReadString(kCloud, QStringLiteral("Setup"), QString());
        // A description that does not decipher or is no object counts as absent.
        std::optional<QJsonObject> description;
        if (!setup.isEmpty())
            description = AccountDescription::Parse(DecryptCredential(setup));
        // With a description, the account comes from it and result becomes FrecOpen, with no
        // sign-in.
        if (description) {
            TakeDescription(*description);
            result = FrecOpen;
        } else {
            // Read only when no usable description exists.
            storedUser = DecryptCredential(config->ReadString(kCloud, QStringLiteral("user"), {}));
            storedPwd = DecryptCredential(config->ReadString(kCloud, QStringLiteral("pwd"), {}));
        }
    }

    // A description that lacks usercloud or pwdcloud falls through. storedUser and storedPwd are
    // still empty then, so it ends in the "no credentials" branch, with tipo -1 and result already
    // set to FrecOpen.
    if (!FRecCloud.usercloud.isEmpty() && !FRecCloud.pwdcloud.isEmpty())
        return result;
    if (storedUser.isEmpty() && storedPwd.isEmpty()) {
        FRecCloud.tipo = -1;
        msg = QCoreApplication::translate("TDMCloud1", "Credenziali Cloud non presenti");
        return result;
    }
    // One stored value, user or password, is enough to attempt a sign-in.
    return SignIn(storedUser, storedPwd, tipofile, std::move(result));
}

// Fills both records from the description. A missing or non-string port_ftp becomes "21". FrecOpen
// keeps the database port in role, and protoc is set to 2, as SignIn does.
void TDMCloud1::TakeDescription(const QJsonObject& description) {
    const auto member = [&](const char* key) {
        return AccountDescription::Member(description, QString::fromLatin1(key));
    };
    FRecCloud.usercloud = member("usercloud");
    FRecCloud.pwdcloud = member("pwdcloud");
    FRecCloud.host_ftp = member("host_ftp");
    FRecCloud.user_ftp = member("user_ftp");
    FRecCloud.pwd_ftp = member("pwd_ftp");
    FRecCloud.port_ftp = member("port_ftp");
    if (FRecCloud.port_ftp.isEmpty())
        FRecCloud.port_ftp = QStringLiteral("21");
    FRecCloud.schema = member("schema");
    FRecCloud.host = member("host");
    FRecCloud.user = member("user");
    FRecCloud.pwd = member("pwd");
    FRecCloud.port = member("port");
    FrecOpen.schema = member("schema");
    FrecOpen.host = member("host");
    FrecOpen.user = member("user");
    FrecOpen.pwd = member("pwd");
    FrecOpen.role = member("port");
    FrecOpen.protoc = 2;
}

TRecDatabase TDMCloud1::SignIn(const QString& user, const QString& pwd, int tipofile,
                               TRecDatabase result) {
    // Declared first, so the account connection is closed after every exit, including a CloudError
    // from CloudParams or from the port check.
    DisconnectOnExit closeCloud{FDConnectionCloud};
    FDConnectionCloud.disconnect();
    FDConnectionUser.disconnect();

    {
        const std::unique_ptr<ConfigFile> config = openConfig_();
        // Rereads the settings on each sign-in. A CloudError for a missing server propagates to
        // the caller.
        FDConnectionCloud.setParams(CloudSettings::Read(*config).CloudParams(config->FileName()));
    }

    FDQueryUser.close();
    // The login is bound as a parameter and not spliced into the SQL.
    FDQueryUser.setParam(QStringLiteral("L"), user);
    FDQueryUser.open();
    const auto column = [this](const char* name) {
        return FDQueryUser.fieldByName(QString::fromLatin1(name)).asText();
    };
    // An empty login column counts as a wrong user. result is returned unchanged, and neither
    // record is touched.
    if (column("login").isEmpty()) {
        msg = QCoreApplication::translate("TDMCloud1", "Utente errato");
        return result;
    }
    // An exact string comparison with the stored password column. A mismatch leaves both records
    // unchanged.
    if (column("password") != pwd) {
        msg = QCoreApplication::translate("TDMCloud1", "Password Errata");
        return result;
    }

    FrecOpen.user = column("user_db");
    FrecOpen.pwd = column("pwd_db");
    FrecOpen.host = column("server_db");
    // The port travels in role, as in TakeDescription.
    FrecOpen.role = column("port_db");
    FrecOpen.schema = column("schema_name");
    FrecOpen.protoc = 2;
    FrecOpen.loginfile = false;
    FrecOpen.login = false;

    FRecCloud.host_ftp = column("server_ftp");
    FRecCloud.user_ftp = column("user_ftp");
    FRecCloud.pwd_ftp = column("pwd_ftp");
    FRecCloud.port_ftp = column("port_ftp");
    FRecCloud.tipo = static_cast<std::int32_t>(FDQueryUser.fieldByName("tipo").asInt());
    FRecCloud.usercloud = column("login");
    FRecCloud.pwdcloud = column("password");
    FRecCloud.schema = column("schema_name");
    FRecCloud.user = column("user_db");
    FRecCloud.pwd = column("pwd_db");
    FRecCloud.host = column("server_db");
    FRecCloud.port = column("port_db");

    // Set before the port check, so DropSchema will not replace this server with the settings'
    // one.
    userConfigured_ = true;
    FDConnectionUser.setParam(QStringLiteral("DriverID"), QStringLiteral("MySQL"));
    FDConnectionUser.setParam(QStringLiteral("Server"), FrecOpen.host);
    FDConnectionUser.setParam(QStringLiteral("User_Name"), FrecOpen.user);
    FDConnectionUser.setParam(QStringLiteral("Password"), FrecOpen.pwd);
    // A non-empty port must parse as a 32-bit integer, and the number is written back as text. A
    // bad port throws after both records were already updated.
    if (!FrecOpen.role.isEmpty()) {
        const std::optional<std::int32_t> port = ParseInt32(FrecOpen.role, true);
        if (!port)
            throw CloudError(
                QCoreApplication::translate("TDMCloud1", "Invalid cloud database port: \"%1\"")
                    .arg(FrecOpen.role)
                    .toStdString());
        FDConnectionUser.setParam(QStringLiteral("Port"), QString::number(*port));
    }

    // Only a completed sign-in reaches this point.
    SetListingSql(tipofile);
    result = FrecOpen;
    // For example, tipo 2 gives "OK. Account Cloud Dati e Immagini".
    msg =
        QCoreApplication::translate("TDMCloud1", "OK. Account ") + AccountTypeText(FRecCloud.tipo);
    return result;
}

// The practice's schemas of one file kind. The pattern is a bound value, and
// its fixed part is escaped so that only names that begin with it are listed.
void TDMCloud1::SetListingSql(int tipofile) {
    // For example, if the schema plus suffix is a_b, the pattern is a\_b%. It lists a_b1 but not
    // axb1.
    FDAssociazione.setSql(kListingSql);
    FDAssociazione.setParam(QStringLiteral("P"),
                            LikeLiteral(getschemaname(QString(), tipofile)) + QLatin1Char('%'));
}

// Until a sign-in names the practice's server, its connection uses the settings.
void TDMCloud1::ConfigureUserFromSettings() {
    // Read anew on each call. An absent practice server stays empty.
    const CloudSettings settings = CloudSettings::Read(*openConfig_());
    FDConnectionUser.setParam(QStringLiteral("Server"), settings.practiceServer);
    FDConnectionUser.setParam(QStringLiteral("Port"), settings.practicePort);
    FDConnectionUser.setParam(QStringLiteral("User_Name"), settings.practiceUserName);
    FDConnectionUser.setParam(QStringLiteral("Password"), settings.practicePassword);
    userConfigured_ = true;
}

// Without an account in memory, this tries the stored credentials first and ignores their outcome.
// It drops at most one schema, and only a name the listing returns, which therefore starts with
// the practice's prefix.
void TDMCloud1::DropSchema(const QString& schemafile, int tipofile) {
    if (FRecCloud.usercloud.isEmpty())
        Accedi(QString(), QString(), tipofile);
    try {
        if (!userConfigured_)
            ConfigureUserFromSettings();
        // Empty when no sign-in has set the listing for this object.
        if (FDAssociazione.sql().isEmpty())
            SetListingSql(tipofile);
        FDAssociazione.open();
        const QString name = getschemaname(schemafile, tipofile);
        for (FDAssociazione.first(); !FDAssociazione.eof(); FDAssociazione.next()) {
            // Exact match on the full name, and the loop stops at the first hit.
            if (FDAssociazione.field(0).asText() == name) {
                // The name is quoted as an identifier before it goes into the statement.
                FDConnectionUser.execute(QStringLiteral("drop schema ") +
                                         db::MySqlConnection::quoteIdentifier(name));
                break;
            }
        }
        FDAssociazione.close();
    } catch (...) {
        // Dropping is best effort: the caller learns nothing of a failure.
    }
}

QString TDMCloud1::getschemaname(const QString& nfile, int tipofile) const {
    // schema + suffix of the file kind + file name. An empty nfile gives the prefix used for
    // listing.
    return FrecOpen.schema + SchemaSuffix(tipofile) + nfile;
}

void TDMCloud1::Setfilename(const QString& fname) {
    // Touches only FrecOpen.fgdb.
    FrecOpen.fgdb = fname;
}

// Always writes the account kind. A kind of 0 or less removes only Setup and returns. Any other
// kind writes the enciphered login, password and full description.
void TDMCloud1::ScriviCredenziali() {
    const std::unique_ptr<ConfigFile> config = openConfig_();
    config->WriteInteger(kCloud, QStringLiteral("Tipo"), FRecCloud.tipo);
    if (FRecCloud.tipo <= 0) {
        config->DeleteKey(kCloud, QStringLiteral("Setup"));
        return;
    }
    const QString description = AccountDescription::ToText(FRecCloud);
    config->WriteString(kCloud, QStringLiteral("user"), EncryptCredential(FRecCloud.usercloud));
    config->WriteString(kCloud, QStringLiteral("pwd"), EncryptCredential(FRecCloud.pwdcloud));
    config->WriteString(kCloud, QStringLiteral("Setup"), EncryptCredential(description));
}
