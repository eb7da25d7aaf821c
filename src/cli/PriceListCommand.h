#pragma once

#include "cli/ImportCommand.h"

// "qvimp prezzi": replaces the price lists.
class PriceListCommand : public ImportCommand {
public:
    PriceListCommand() : ImportCommand(migration::ImportKind::PriceLists) {}
    QString name() const override { return QStringLiteral("prezzi"); }
    QString summary() const override;
};
