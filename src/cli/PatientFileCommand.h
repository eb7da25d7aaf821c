// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "cli/ImportCommand.h"

// "qvimp pazienti": imports a patient file.
class PatientFileCommand : public ImportCommand {
public:
    // Passes ImportKind::PatientFile to the base class; name() returns the word typed after qvimp
    // to pick this command.
    PatientFileCommand() : ImportCommand(migration::ImportKind::PatientFile) {}
    QString name() const override { return QStringLiteral("pazienti"); }
    QString summary() const override;

protected:
    // Each override fills one part that differs between import commands: help text, database
    // roles, the two connections and the import call.
    QString description() const override;
    QString exitStatuses() const override;
    Roles roles() const override;
    db::Connection& sourceOf(migration::ImportModule& module) const override;
    db::Connection& targetOf(migration::ImportModule& module) const override;
    migration::ImportSummary import(migration::ImportModule& module,
                                    const migration::RunOptions& options) const override;
};
