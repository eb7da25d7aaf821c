// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "cli/Command.h"

// "qvimp verifica": compares an imported patient file with its source. The
// table and the first differences go to out, errors to err. Exit status 0
// when the target holds what the import carries (rows the import reported
// refused aside), 3 on differences, 1 on an error, 2 on wrong usage.
class VerifyCommand : public Command {
public:
    QString name() const override { return QStringLiteral("verifica"); }
    QString summary() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) const override;
};
