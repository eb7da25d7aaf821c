// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "cli/ImportOptions.h"
#include "cli/LoginSettings.h"
#include "migration/report/ExitStatus.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>
#include <optional>

namespace db {
class Connection;
enum class DatabaseRole;
} // namespace db

namespace migration {
class ReportFile;
}

// Every command ends with migration::ExitStatus.
using migration::AllStored;
using migration::SomeRefused;
using migration::Stopped;
using migration::WrongUsage;

// One qvimp command: the word that names it, its line in qvimp's help and
// its run. The steps of the commands that open databases (the login, the
// report file made before any work, addressing each database) are here,
// worded once.
class Command {
public:
    virtual ~Command() = default;

    virtual QString name() const = 0;
    // Other words that name it.
    virtual QStringList aliases() const { return {}; }
    // Its line in "qvimp --help".
    virtual QString summary() const = 0;
    // args: the words after the command's name. Returns the exit status.
    virtual int run(const QStringList& args, QTextStream& out, QTextStream& err) const = 0;

protected:
    // "qvimp NAME: ", before each of its errors.
    QString prefix() const;
    // The login of both databases; nullopt, said on err, when the password
    // file cannot be read.
    std::optional<LoginSettings> login(const ImportOptions& options, QTextStream& err) const;
    // The report file, made before any work so that a path that cannot be
    // written stops the command first: with `started` in it, or only opened
    // when there is none. Null when no report was asked for; false, said on
    // err, when it cannot be written.
    bool makeReport(const QString& path, const std::optional<QJsonObject>& started,
                    std::unique_ptr<migration::ReportFile>& report, QTextStream& err) const;
    // Points a connection at a database with the run's login.
    static void address(db::Connection& connection, db::DatabaseRole role, const QString& host,
                        const QString& file, const LoginSettings& login);
};
