// SPDX-License-Identifier: Apache-2.0

#include "sample/SampleDatabases.h"

#include "db/Connection.h"
#include "sample/ConfigDataGenerator.h"
#include "sample/PatientFileGenerator.h"
#include "sample/SampleTableWriter.h"
#include "sample/SchemaScripts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <stdexcept>

namespace sample {

namespace {

// Rows per transaction: large enough that commits cost little, small
// enough that the engine's undo log stays small.
constexpr int PatientsPerCommit = 2000;

QString connectionText(const QString& path) {
    // Builds the connection parameters as CRLF-separated key=value lines, with the database path
    // filled in.
    return QStringLiteral("Database=%1\r\nDriverID=FB\r\nuser_name=SYSDBA\r\nCharacterSet=NONE")
        .arg(path);
}

void createFromScript(db::Connection& connection, const SampleFile& file,
                      const QString& schemaFolder, const QString& charSet) {
    // An empty override falls back to the character set listed for the file. The script's
    // statements then run one by one, in order.
    connection.createDatabase(charSet.isEmpty() ? QString::fromLatin1(file.charSet) : charSet);
    for (const QString& statement :
         loadSchemaScript(schemaFolder, QString::fromLatin1(file.script)))
        connection.execute(statement);
}

void fillPatients(db::Connection& connection, const SampleSettings& settings,
                  const QString& fileName, SampleSummary& summary,
                  const std::function<void(const QString&)>& progress) {
    // There is one writer per source table, in enum order, so rows.tables[t] always reaches
    // writers[t].
    std::vector<std::unique_ptr<SampleTableWriter>> writers;
    for (int t = 0; t < SourceTableCount; ++t)
        writers.push_back(std::make_unique<SampleTableWriter>(
            connection, PatientFileGenerator::table(static_cast<SourceTable>(t))));

    PatientFileGenerator generator(settings.seed);
    db::BatchGuard batch(connection);
    for (int p = 0; p < settings.patients; ++p) {
        const PatientRows rows = generator.next();
        for (int t = 0; t < SourceTableCount; ++t)
            for (const SampleRow& row : rows.tables[t])
                writers[t]->write(row);
        // A commit and a progress message happen after every 2000th patient. For 4500 patients
        // that is after 2000 and after 4000.
        if ((p + 1) % PatientsPerCommit == 0) {
            batch.commit();
            if (progress)
                progress(QStringLiteral("%1: %2 patients").arg(fileName).arg(p + 1));
        }
    }
    // One summary entry is added per table even when no patients are asked for; the count is then
    // what the writer reports.
    for (int t = 0; t < SourceTableCount; ++t)
        summary.tables.push_back({fileName,
                                  PatientFileGenerator::table(static_cast<SourceTable>(t)).name,
                                  writers[t]->written()});
}

void fillTables(db::Connection& connection, const std::vector<FilledTable>& tables,
                const QString& fileName, SampleSummary& summary) {
    // The BatchGuard and each writer cover all the tables in the list, and each table adds one
    // summary entry.
    const db::BatchGuard batch(connection);
    for (const FilledTable& t : tables) {
        SampleTableWriter writer(connection, t.table);
        for (const SampleRow& row : t.rows)
            writer.write(row);
        summary.tables.push_back({fileName, t.table.name, writer.written()});
    }
}

// Removes the files this run made unless the run completes.
class MadeFiles {
public:
    // When an exception escapes createSampleDatabases before keep(), unwinding reaches this
    // destructor and deletes every registered file.
    ~MadeFiles() {
        if (!kept_)
            for (const QString& f : files_)
                QFile::remove(f);
    }
    void add(const QString& f) { files_ << f; }
    void keep() { kept_ = true; }

private:
    QStringList files_;
    bool kept_ = false;
};

} // namespace

const std::vector<SampleFile>& sampleFiles() {
    // The order matters: createSampleDatabases picks what to fill by position, and even positions
    // take the source character set.
    static const std::vector<SampleFile> Files = {
        {"kardelo_pazienti.sql", "NONE"},
        {"quelvar_pazienti.sql", "WIN1252"},
        {"kardelo_config.sql", "NONE"},
        {"quelvar_config.sql", "WIN1252"},
    };
    return Files;
}

QString sampleFileName(const SampleFile& file) {
    QString name = QString::fromLatin1(file.script);
    // This assumes every script name ends in ".sql", e.g. "kardelo_config.sql" gives
    // "kardelo_config.fdb".
    name.chop(4); // ".sql"
    return name + QStringLiteral(".fdb");
}

SampleSummary createSampleDatabases(const SampleSettings& settings,
                                    const std::function<void(const QString&)>& progress) {
    if (settings.patients < 0)
        throw std::runtime_error(QCoreApplication::translate(
                                     "SampleDatabases", "The number of patients cannot be negative")
                                     .toStdString());
    const QString schemaFolder = findSchemaFolder(settings.schemaFolder);
    if (schemaFolder.isEmpty())
        throw std::runtime_error(
            (settings.schemaFolder.isEmpty()
                 ? QCoreApplication::translate("SampleDatabases",
                                               "The schema scripts (sql/*.sql) were not found")
                 : QCoreApplication::translate("SampleDatabases", "No schema scripts in \"%1\"")
                       .arg(settings.schemaFolder))
                .toStdString());
    QDir folder(settings.folder);
    if (!folder.mkpath(QStringLiteral(".")))
        throw std::runtime_error(
            QCoreApplication::translate("SampleDatabases", "Cannot make the folder \"%1\"")
                .arg(settings.folder)
                .toStdString());

    SampleSummary summary;
    // All four paths are checked, and old files removed when --replace allows it, before any
    // database is made. A name clash therefore stops the run before anything is written.
    for (const SampleFile& file : sampleFiles()) {
        const QString path = QFileInfo(folder.filePath(sampleFileName(file))).absoluteFilePath();
        if (QFileInfo::exists(path)) {
            if (!settings.replace)
                throw std::runtime_error(
                    QCoreApplication::translate("SampleDatabases",
                                                "\"%1\" already exists (--replace overwrites it)")
                        .arg(path)
                        .toStdString());
            if (!QFile::remove(path))
                throw std::runtime_error(
                    QCoreApplication::translate("SampleDatabases", "Cannot remove \"%1\"")
                        .arg(path)
                        .toStdString());
        }
        // summary.files keeps the order of sampleFiles(), and the loop below looks up each path by
        // that same index.
        summary.files << path;
    }

    MadeFiles made;
    const std::vector<SampleFile>& files = sampleFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString& path = summary.files[static_cast<int>(i)];
        const QString name = sampleFileName(files[i]);
        if (progress)
            progress(QCoreApplication::translate("SampleDatabases", "Creating %1").arg(path));
        db::Connection connection(connectionText(path));
        // The path is registered before the database is created, so a failure in creation or
        // filling still removes the file.
        made.add(path);
        // The source product's files come first and third.
        createFromScript(connection, files[i], schemaFolder,
                         i % 2 == 0 ? settings.sourceCharSet : settings.targetCharSet);
        // Positions 0, 2 and 3 are filled, while position 1 gets only its schema.
        switch (i) {
        case 0:
            fillPatients(connection, settings, name, summary, progress);
            break;
        case 2:
            fillTables(connection, ConfigDataGenerator::sourceTables(settings.seed), name, summary);
            break;
        case 3:
            fillTables(connection, ConfigDataGenerator::targetTables(settings.seed), name, summary);
            break;
        default: // the target patient file stays empty
            break;
        }
        connection.disconnect();
    }
    // Reached only when all four files were made and filled, so they are kept.
    made.keep();
    return summary;
}

} // namespace sample
