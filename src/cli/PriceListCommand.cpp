// SPDX-License-Identifier: Apache-2.0

#include "cli/PriceListCommand.h"

#include "migration/run/ImportModule.h"

#include <QCoreApplication>

namespace {

// The words "qvimp pazienti" and "qvimp prezzi" had first.
struct Text {
    // As in the patient-file command, tr() here uses the ImportCommand context, so wording both
    // commands share is translated once.
    Q_DECLARE_TR_FUNCTIONS(ImportCommand)
};

} // namespace

QString PriceListCommand::summary() const {
    // Summaries use the "Cli" context, like that of the patient-file command.
    return QCoreApplication::translate("Cli", "import the price lists (qvimp prezzi --help)");
}

QString PriceListCommand::description() const {
    return Text::tr("Replaces the price lists CODICI, CODICI2 and CODICI_ORTO of the target "
                    "configuration database with those of the source: each table is dropped "
                    "and created in one transaction and filled in a second one.");
}

QString PriceListCommand::exitStatuses() const {
    return Text::tr("Exit status: 0 every row stored, 3 rows refused, 1 stopped (an error, "
                    "Ctrl-C, a source that is no Kardelo configuration database, a source price "
                    "list whose rows the new table would all refuse), 2 wrong usage or the "
                    "source and the target are the same database.");
}

// Two role names marked for translation under DatabaseRole, source first and target second.
ImportCommand::Roles PriceListCommand::roles() const {
    return {QT_TRANSLATE_NOOP("DatabaseRole", "source configuration database"),
            QT_TRANSLATE_NOOP("DatabaseRole", "target configuration database")};
}

// The price lists are read through IBDatabaseCfgKD and written through IBDatabaseConfigQV.
db::Connection& PriceListCommand::sourceOf(migration::ImportModule& module) const {
    return module.IBDatabaseCfgKD;
}

db::Connection& PriceListCommand::targetOf(migration::ImportModule& module) const {
    return module.IBDatabaseConfigQV;
}

migration::ImportSummary PriceListCommand::import(migration::ImportModule& module,
                                                  const migration::RunOptions&) const {
    // ImportaPrezziari takes no arguments, so the result is the same whatever the options passed
    // in hold.
    return module.ImportaPrezziari();
}
