// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace sample {

struct SampleSettings {
    QString folder; // made when missing
    int patients = 1000;
    std::uint64_t seed = 1;
    QString schemaFolder; // empty: findSchemaFolder()
    bool replace = false; // overwrite sample files already in the folder
    // Default character sets of the source product's two databases and of
    // the target product's (as the catalogue names them); empty: the
    // schemas' own (NONE and WIN1252).
    QString sourceCharSet;
    QString targetCharSet;
};

struct SampleSummary {
    struct Table {
        QString file;
        QString table;
        qint64 rows = 0;
    };
    QStringList files; // full paths, source patient file first
    std::vector<Table> tables;
};

// The four sample databases, each named after its schema script:
// the source patient file, the empty target patient file, the source and
// the target configuration databases.
struct SampleFile {
    const char* script;  // in the schema folder
    const char* charSet; // the database's default character set
};
const std::vector<SampleFile>& sampleFiles();
QString sampleFileName(const SampleFile& file); // "kardelo_pazienti.fdb"

// Creates the four databases on the embedded engine and fills them. The
// source patient file gets settings.patients patients with their charts,
// treatments, entries, images and notes; the target patient file stays
// empty; the configuration databases get their price lists. Files that
// already exist are an error unless settings.replace. On an error the
// files made so far are removed and the error goes on (db::DbError or
// std::runtime_error).
SampleSummary createSampleDatabases(const SampleSettings& settings,
                                    const std::function<void(const QString&)>& progress = {});

} // namespace sample
