#include "cli/PriceListCommand.h"

#include <QCoreApplication>

QString PriceListCommand::summary() const {
    return QCoreApplication::translate("Cli", "import the price lists (qvimp prezzi --help)");
}
