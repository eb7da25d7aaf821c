// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "cli/Cli.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "diagnosis/Holder.h"
#include "support/SamplePractice.h"
#include "support/ServerFiles.h"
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
#include <csignal>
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

// Makes the first treatment stored into the practice's target take the
// engine some seconds, so that a child frozen then (freezeOnceHolding) is
// frozen in the engine's own work: frozen while it opens a file, it may hold
// the lock table that every embedded engine of the account shares.
inline void slowFirstTreatment(const Practice& p) {
    p.execute(p.targetPatients(),
              {"create trigger clinica_lenta for clinica before insert position 10 as"
               " declare i integer = 0; begin"
               " if (rdb$get_context('USER_TRANSACTION', 'lenta') is null) then begin"
               " rdb$set_context('USER_TRANSACTION', 'lenta', '1');"
               " while (i < 40000000) do i = i + 1; end end"});
}

// Waits until the child holds the file open and has begun storing the
// treatments (slowFirstTreatment), then freezes it there (SIGSTOP), so that
// another opening meets it; false when it ended first.
inline bool freezeOnceHolding(QProcess& child, const QString& file) {
    const qint64 pid = child.processId();
    const auto holds = [&] {
        for (const diagnosis::Holder& h : diagnosis::localFileHolders(file))
            if (h.pid == pid)
                return true;
        return false;
    };
    QByteArray said;
    const auto storingTreatments = [&] {
        said += child.readAllStandardError();
        return said.contains("CLINICA:");
    };
    // Waiting on the process, not sleeping, so that its end is noticed.
    while (!(holds() && storingTreatments()) && !child.waitForFinished(20))
        ;
    // A moment more, for the first treatment to reach the engine.
    if (child.state() != QProcess::Running || child.waitForFinished(200))
        return false;
    ::kill(static_cast<pid_t>(pid), SIGSTOP);
    return true;
}

// A sample practice of so many patients made in the folder, its Quelvar
// patient file copied among the test server's files: the copy's name, empty
// when it could not be copied.
inline QString sampleTargetOnServer(const QString& folder, int patients) {
    sample::SampleSettings settings;
    settings.folder = folder;
    settings.patients = patients;
    sample::createSampleDatabases(settings);
    const QString target = serverFileName();
    return QFile::copy(QDir(folder).filePath("quelvar_pazienti.fdb"), target) ? target : QString();
}

} // namespace qvtest
