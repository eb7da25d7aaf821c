// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "cli/Command.h"

#include <memory>
#include <vector>

class CommandLine;

// qvimp's commands: what its help lists and what its first word picks.
class CommandRegistry {
public:
    // Every command, in the order the help lists them.
    static const CommandRegistry& all();

    // The command a word names, by its name or an alias; null when none.
    const Command* find(const QString& word) const;
    // Each command with its line, for qvimp's own help.
    void addTo(CommandLine& line) const;

private:
    CommandRegistry();

    std::vector<std::unique_ptr<Command>> commands_;
};
