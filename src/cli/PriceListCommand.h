// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "cli/ImportCommand.h"

// "qvimp prezzi": replaces the price lists.
class PriceListCommand : public ImportCommand {
public:
    PriceListCommand() : ImportCommand(migration::ImportKind::PriceLists) {}
    QString name() const override { return QStringLiteral("prezzi"); }
    QString summary() const override;

protected:
    QString description() const override;
    QString exitStatuses() const override;
    Roles roles() const override;
    db::Connection& sourceOf(migration::ImportModule& module) const override;
    db::Connection& targetOf(migration::ImportModule& module) const override;
    // The price lists take no options of a run.
    migration::ImportSummary import(migration::ImportModule& module,
                                    const migration::RunOptions& options) const override;
};
