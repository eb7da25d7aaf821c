// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "cli/Command.h"
#include "sample/SampleDatabases.h"

#include <QStringList>
#include <QTextStream>
#include <optional>

// "qvimp esempio" (also "qvimp sample"): makes the four sample databases.
class SampleCommand : public Command {
public:
    QString name() const override { return QStringLiteral("esempio"); }
    QStringList aliases() const override { return {QStringLiteral("sample")}; }
    QString summary() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) const override;
};

// The options of the command; nullopt with *error set on bad usage.
std::optional<sample::SampleSettings> ParseSampleOptions(const QStringList& args, QString* error);
