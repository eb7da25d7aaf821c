// SPDX-License-Identifier: Apache-2.0

#include "cli/CommandRegistry.h"

#include "cli/CommandLine.h"
#include "cli/PatientFileCommand.h"
#include "cli/PriceListCommand.h"
#include "cli/SampleCommand.h"
#include "cli/VerifyCommand.h"

const CommandRegistry& CommandRegistry::all() {
    // A function-local static, built once on the first call and shared by every later caller for
    // the rest of the program.
    static const CommandRegistry registry;
    return registry;
}

CommandRegistry::CommandRegistry() {
    // The order of these pushes is the order the help lists the commands in, and the order find
    // tries them in.
    commands_.push_back(std::make_unique<PatientFileCommand>());
    commands_.push_back(std::make_unique<PriceListCommand>());
    commands_.push_back(std::make_unique<VerifyCommand>());
    commands_.push_back(std::make_unique<SampleCommand>());
}

const Command* CommandRegistry::find(const QString& word) const {
    // The search runs in registry order, so if two commands share a name or alias, the earlier one
    // wins.
    for (const std::unique_ptr<Command>& c : commands_)
        if (c->name() == word || c->aliases().contains(word))
            return c.get();
    return nullptr;
}

void CommandRegistry::addTo(CommandLine& line) const {
    for (const std::unique_ptr<Command>& c : commands_)
        line.addCommand(c->name(), c->summary());
}
