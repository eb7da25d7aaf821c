// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QStringList>
#include <QTextStream>

// Runs qvimp with its arguments (without the program name) and returns the
// exit status: 0 success, 1 the work failed, 2 bad usage, 3 an import finished
// but left rows or notes behind.
int RunCli(const QStringList& args, QTextStream& out, QTextStream& err);
