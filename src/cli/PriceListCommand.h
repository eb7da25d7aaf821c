#pragma once

#include "cli/ImportCommand.h"

// "qvimp prezzi": replaces the price lists.
class PriceListCommand : public ImportCommand {
public:
    PriceListCommand() : ImportCommand(ImportOptions::Kind::PriceLists) {}
    QString name() const override { return QStringLiteral("prezzi"); }
    QString summary() const override;
};
