#include "cli/PatientFileCommand.h"

#include <QCoreApplication>

QString PatientFileCommand::summary() const {
    return QCoreApplication::translate("Cli", "import a patient file (qvimp pazienti --help)");
}
