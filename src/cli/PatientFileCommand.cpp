// SPDX-License-Identifier: Apache-2.0

#include "cli/PatientFileCommand.h"

#include "migration/run/ImportModule.h"

#include <QCoreApplication>

namespace {

// The words "qvimp pazienti" and "qvimp prezzi" had first.
struct Text {
    // tr() in this file looks strings up under the ImportCommand context, not under
    // PatientFileCommand, so wording shared with the other import command is translated once.
    Q_DECLARE_TR_FUNCTIONS(ImportCommand)
};

} // namespace

// The one-line summary uses the "Cli" context instead, unlike the help text and statuses below.
QString PatientFileCommand::summary() const {
    return QCoreApplication::translate("Cli", "import a patient file (qvimp pazienti --help)");
}

QString PatientFileCommand::description() const {
    return Text::tr(
        "Copies the patient file (patients, charts, treatments, accounting entries, "
        "images), turns the source's notes into the diary of each patient's latest chart "
        "and realigns the target's generators. All of it is written in one transaction: an "
        "error, Ctrl-C or a crash before the commit leaves the target as it was (or the "
        "message names the generators that could not be set back); a run ended while its "
        "commit was under way says that its outcome is unknown. A target that already holds "
        "rows is refused unless --allow-nonempty-target is given. After a completed import "
        "the target is compared with the source as \"qvimp verifica\" does.");
}

// Help text only: changing this wording changes no status the command returns.
QString PatientFileCommand::exitStatuses() const {
    return Text::tr("Exit status: 0 every row stored, 3 rows refused, notes left "
                    "unconverted or the target found different, 1 stopped (an error, "
                    "Ctrl-C, a refused source or target) or ended with the commit's outcome "
                    "unknown, 2 wrong usage or the source and the target are the same "
                    "database.");
}

ImportCommand::Roles PatientFileCommand::roles() const {
    // QT_TRANSLATE_NOOP marks each name for translation under DatabaseRole and yields the source
    // text unchanged; the source role comes first, the target second.
    return {QT_TRANSLATE_NOOP("DatabaseRole", "source patient file"),
            QT_TRANSLATE_NOOP("DatabaseRole", "target patient file")};
}

// Picks the module's IBDatabaseKD connection as the one read; targetOf picks IBDatabaseFile as the
// one written.
db::Connection& PatientFileCommand::sourceOf(migration::ImportModule& module) const {
    return module.IBDatabaseKD;
}

db::Connection& PatientFileCommand::targetOf(migration::ImportModule& module) const {
    return module.IBDatabaseFile;
}

migration::ImportSummary PatientFileCommand::import(migration::ImportModule& module,
                                                    const migration::RunOptions& options) const {
    // The run's options are passed on here, while the price-list command drops them.
    return module.ImportaPazienti(options);
}
