// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "cli/CommandLine.h"
#include "migration/run/ImportKind.h"

#include <QString>
#include <QStringList>
#include <optional>

// What "qvimp pazienti", "qvimp prezzi" and "qvimp verifica" are told on the
// command line.
// There is no password option: a password on the command line shows up in
// the process list and in the shell's history.
struct ImportOptions {
    migration::ImportKind kind = migration::ImportKind::PatientFile;
    bool comparison = false; // "qvimp verifica": the patient files compared
    bool help = false;       // --help: nothing else was read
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
    // The certificate's PDF: --certificate, else beside the report of an
    // import; empty for a trial, which writes none.
    QString certificateFile;
    bool allowNonEmptyTarget = false; // patient file only
    bool dryRun = false;              // patient file only
};

// The options of the command after the command word; nullopt with *error
// set on bad usage.
std::optional<ImportOptions> ParseImportOptions(migration::ImportKind kind, bool comparison,
                                                const QStringList& args, QString* error);

// The command's options with what each does ("qvimp pazienti", ...).
CommandLine ImportCommandLine(migration::ImportKind kind, bool comparison = false);
