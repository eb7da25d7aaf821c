#pragma once

#include "cli/Cli.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "sample/SampleDatabases.h"
#include "support/TempFirebird.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <memory>

namespace qvtest {

struct CliRun {
    int status = -1;
    QString out, err;
};

// qvimp in this process, with its standard output and error kept apart.
inline CliRun runCli(const QStringList& args) {
    CliRun r;
    QTextStream o(&r.out), e(&r.err);
    r.status = RunCli(args, o, e);
    o.flush();
    e.flush();
    return r;
}

// The environment of a qvimp child: its language is the one the test asks
// for, not the developer's. Qt reads LANGUAGE beside LC_ALL, so it goes;
// settings ("NAME=value") come last.
inline QProcessEnvironment childEnvironment(const QStringList& settings = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (const QString& setting : settings)
        env.insert(setting.section('=', 0, 0), setting.section('=', 1));
    return env;
}

// The built qvimp (or a copy of it) as a child, in English unless settings
// say otherwise.
inline CliRun runChild(const QStringList& args, const QStringList& settings = {},
                       const QString& program = QStringLiteral(QV_QVIMP_PATH),
                       int timeoutMs = 120000) {
    QProcess process;
    process.setProcessEnvironment(childEnvironment(settings));
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, QStringLiteral("qvimp did not finish")};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// qvimp as a child importing the sample practice made in `folder` into
// `target` on the test server reached as `host`, with its report in
// `report`; the password file is written in the folder.
inline void startServerImport(QProcess& qvimp, const QString& folder, const QString& target,
                              const QString& host, const QString& report) {
    const QString password = QDir(folder).filePath(QStringLiteral("pw.txt"));
    QFile f(password);
    if (f.open(QIODevice::WriteOnly))
        f.write(serverSetting("QV_TEST_FB_PASSWORD").toUtf8() + "\n");
    f.close();
    qvimp.setReadChannel(QProcess::StandardError);
    qvimp.setProcessEnvironment(childEnvironment());
    qvimp.start(QStringLiteral(QV_QVIMP_PATH),
                {QStringLiteral("pazienti"), QStringLiteral("--source"),
                 QDir(folder).filePath(QStringLiteral("kardelo_pazienti.fdb")),
                 QStringLiteral("--target"), target, QStringLiteral("--target-host"), host,
                 QStringLiteral("--user"), serverSetting("QV_TEST_FB_USER"),
                 QStringLiteral("--password-file"), password, QStringLiteral("--report"), report});
}

// The four sample databases of a small practice, made once per test
// program; each Practice works on copies of its own.
inline const QString& sampleFolder() {
    static QTemporaryDir dir;
    static const bool made = [] {
        sample::SampleSettings settings;
        settings.folder = dir.path();
        settings.patients = 50;
        settings.seed = 7;
        sample::createSampleDatabases(settings);
        return true;
    }();
    static const QString path = made ? dir.path() : QString();
    return path;
}

class Practice {
public:
    Practice() {
        for (const char* f : {"kardelo_pazienti.fdb", "quelvar_pazienti.fdb", "kardelo_config.fdb",
                              "quelvar_config.fdb"})
            QFile::copy(QDir(sampleFolder()).filePath(f), path(f));
    }
    QString path(const QString& file) const { return QDir(dir_.path()).filePath(file); }
    QString sourcePatients() const { return path("kardelo_pazienti.fdb"); }
    QString targetPatients() const { return path("quelvar_pazienti.fdb"); }
    QString sourceConfig() const { return path("kardelo_config.fdb"); }
    QString targetConfig() const { return path("quelvar_config.fdb"); }

    // An embedded connection to one of the files.
    std::unique_ptr<db::Connection> open(const QString& file) const {
        auto c = std::make_unique<db::Connection>(
            QStringLiteral("DriverID=FB\r\nDatabase=%1\r\nuser_name=SYSDBA").arg(file));
        c->connect();
        return c;
    }
    std::int64_t count(const QString& file, const QString& sql) const {
        auto c = open(file);
        db::Query q(*c, sql);
        return q.firstInt();
    }
    void execute(const QString& file, const QStringList& statements) const {
        auto c = open(file);
        for (const QString& s : statements)
            c->execute(s);
    }
    QString writeFile(const QString& name, const QByteArray& content) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    }

private:
    QTemporaryDir dir_;
};

// The JSON object a report file holds; empty when it cannot be read.
inline QJsonObject readJson(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// "kind table column" of every difference of a comparison report that no
// refusal explains, sorted.
inline QStringList unexplained(const QJsonObject& report) {
    QStringList out;
    for (const QJsonValue& v : report["differences"].toArray()) {
        const QJsonObject d = v.toObject();
        if (d["kind"].toString() == "missing" && !d["refusal"].toString().isEmpty())
            continue;
        out << (d["kind"].toString() + ' ' + d["table"].toString() + ' ' + d["column"].toString())
                   .trimmed();
    }
    out.sort();
    return out;
}

// A new file name in a test server's database folder (the variable that
// names the folder).
inline QString serverFileName(const char* folder = "QV_TEST_FB_DIR") {
    return QDir(qEnvironmentVariable(folder))
        .filePath(QUuid::createUuid().toString(QUuid::Id128) + ".fdb");
}

// The connection parameters of a file on the test server, with its login.
inline QString serverParams(const QString& file) {
    return QStringLiteral("DriverID=FB\r\nServer=%1\r\nDatabase=%2\r\nuser_name=%3\r\npassword=%4")
        .arg(serverSetting("QV_TEST_FB_SERVER"), file, serverSetting("QV_TEST_FB_USER"),
             serverSetting("QV_TEST_FB_PASSWORD"));
}

// The rows of each table named, read afresh through the server.
inline QList<std::int64_t> serverRowCounts(const QString& file, const QStringList& tables) {
    db::Connection direct(serverParams(file));
    QList<std::int64_t> counts;
    for (const QString& table : tables)
        counts
            << db::Query(direct, QStringLiteral("select count(*) from %1").arg(table)).firstInt();
    direct.disconnect();
    return counts;
}

} // namespace qvtest
