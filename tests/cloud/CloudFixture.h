// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "addressing/ConfigFile.h"
#include "cloud/TDMCloud1.h"
#include "db/mysql/MySqlConnection.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace cloudtest {

// A config.ini in a folder of its own that counts how often it is opened.
class TempConfig {
public:
    TempConfig();
    QString path() const { return path_; }
    void write(const QByteArray& text) const;
    QByteArray text() const;
    ConfigFile file() const { return ConfigFile(path_); }
    TDMCloud1::ConfigOpener opener();
    int opened = 0;

private:
    QTemporaryDir dir_;
    QString path_;
};

// One row of `clienti`; the practice's server defaults to the test server.
struct Account {
    QString login{};
    QString password{};
    int tipo = 0;
    QString schema{}; // null: the fixture's prefix
    QString portDb{}; // "" and "-" mean: the test server's port, and none at all
    QString serverFtp = QStringLiteral("ftp.studio.example");
    QString userFtp = QStringLiteral("ftpuser");
    QString pwdFtp = QStringLiteral("ftp-pw");
    QString portFtp{};
};

// A cloud account database with a `clienti` table on the test server, and a
// config.ini whose [CloudServer] section points at it. Schemas made through
// createSchema are dropped at the end.
class CloudServer : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void addAccount(const Account& account);
    void createSchema(const QString& name);
    QStringList schemasLike(const QString& prefix);
    bool schemaExists(const QString& name);
    // A unique schema prefix for the practice's schemas of one test.
    QString prefix;
    QString accountDb;
    TempConfig config;
    std::unique_ptr<db::MySqlConnection> admin;

private:
    QStringList created_;
};

QString adminParams();

} // namespace cloudtest
