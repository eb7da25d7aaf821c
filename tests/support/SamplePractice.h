// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Connection.h"
#include "db/Query.h"
#include "sample/SampleDatabases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace qvtest {

// The four sample databases of a small practice, made once per test
// program; each Practice works on copies of its own.
inline const QString& sampleFolder() {
    // These function-local statics are initialised once per program, on the first call, and the
    // folder lasts until the program exits.
    static QTemporaryDir dir;
    // The samples are generated once, with a fixed count of 50 patients and seed 7. Every Practice
    // copies from this result.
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
    // Each Practice copies the four files into its own temporary folder, so tests can change them
    // without touching the shared originals.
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
        // The parameter text is the same as the one TempFirebird::params builds: the embedded
        // engine, logged in as SYSDBA.
        auto c = std::make_unique<db::Connection>(
            QStringLiteral("DriverID=FB\r\nDatabase=%1\r\nuser_name=SYSDBA").arg(file));
        c->connect();
        return c;
    }
    // A fresh connection is opened for each call, and the value returned is the first column of
    // the query's first row.
    std::int64_t count(const QString& file, const QString& sql) const {
        auto c = open(file);
        db::Query q(*c, sql);
        return q.firstInt();
    }
    // The statements run in order on one connection, which closes when c goes out of scope.
    void execute(const QString& file, const QStringList& statements) const {
        auto c = open(file);
        for (const QString& s : statements)
            c->execute(s);
    }
    // The file is opened WriteOnly, which replaces any earlier content. The full path is returned.
    QString writeFile(const QString& name, const QByteArray& content) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    }

private:
    QTemporaryDir dir_;
};

} // namespace qvtest
