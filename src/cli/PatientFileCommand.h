#pragma once

#include "cli/ImportCommand.h"

// "qvimp pazienti": imports a patient file.
class PatientFileCommand : public ImportCommand {
public:
    PatientFileCommand() : ImportCommand(migration::ImportKind::PatientFile) {}
    QString name() const override { return QStringLiteral("pazienti"); }
    QString summary() const override;
};
