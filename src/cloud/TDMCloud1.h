// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "addressing/ConfigFile.h"
#include "addressing/TRecCloud.h"
#include "addressing/TRecDatabase.h"
#include "cloud/DataSource.h"
#include "db/mysql/MySqlConnection.h"
#include "db/mysql/MySqlQuery.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// Signs a practice into its cloud account (a row of `clienti` in the cloud
// account database), remembers the account, lists the practice's schemas on
// its own MySQL server and drops one of them. The credentials live in section
// [Cloud] of config.ini, enciphered.
class TDMCloud1 {
public:
    using ConfigOpener = std::function<std::unique_ptr<ConfigFile>()>;

    // openConfig is called each time the configuration file is needed.
    explicit TDMCloud1(ConfigOpener openConfig = &GetConfigIni);
    TDMCloud1(const TDMCloud1&) = delete;
    TDMCloud1& operator=(const TDMCloud1&) = delete;

    // Both empty: the remembered account, else the one stored in config.ini.
    // The outcome is in RecCloudMsg() and RecCloud().tipo; `result` comes back
    // as given on the paths that describe no database. Errors of the servers,
    // a missing server address and a non-numeric database port are raised.
    TRecDatabase Accedi(const QString& user, const QString& pwd, int tipofile,
                        TRecDatabase result = {});
    // Drops the practice's schema of that file if its server lists it. Only
    // the sign-in may raise errors; the rest fails silently.
    void DropSchema(const QString& schemafile, int tipofile);
    QString getschemaname(const QString& nfile, int tipofile) const;
    void Setfilename(const QString& fname);
    // Section [Cloud]: Tipo, then (types above 0) user, pwd and Setup enciphered;
    // otherwise Setup is removed. Write failures are raised.
    void ScriviCredenziali();

    const TRecDatabase& recOpen() const { return FrecOpen; }
    const TRecCloud& RecCloud() const { return FRecCloud; }
    const QString& RecCloudMsg() const { return msg; }

    db::MySqlConnection FDConnectionCloud;
    db::MySqlQuery FDQueryUser;
    db::MySqlConnection FDConnectionUser;
    db::MySqlQuery FDAssociazione;
    TDataSource DSAssociazione;

private:
    TRecDatabase SignIn(const QString& user, const QString& pwd, int tipofile, TRecDatabase result);
    void TakeDescription(const QJsonObject& description);
    void SetListingSql(int tipofile);
    void ConfigureUserFromSettings();

    ConfigOpener openConfig_;
    TRecDatabase FrecOpen;
    TRecCloud FRecCloud;
    QString msg;
    bool userConfigured_ = false;
};

// The program's one instance, set by the program's start.
extern TDMCloud1* DMCloud1;
