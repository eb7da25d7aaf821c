#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What "qvimp pazienti", "qvimp prezzi" and "qvimp verifica" are told on the
// command line.
// There is no password option: a password on the command line shows up in
// the process list and in the shell's history.
struct ImportOptions {
    enum class Kind { PatientFile, PriceLists, Comparison };
    Kind kind = Kind::PatientFile;
    QString sourceFile;
    QString sourceHost;
    QString targetFile;
    QString targetHost;
    std::optional<QString> user;   // default: config.ini
    QString passwordFile;          // empty: config.ini
    bool convertNotes = true;      // --no-note clears it (patient file, comparison)
    bool verifyAfterImport = true; // --no-verify clears it (patient file only)
    QString importReportFile;      // comparison only
    QString reportFile;
    int commitEvery = 1000; // patient file only
};

// The options after the command word; nullopt with *error set on bad usage.
std::optional<ImportOptions> ParseImportOptions(ImportOptions::Kind kind, const QStringList& args,
                                                QString* error);
