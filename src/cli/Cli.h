#pragma once

#include <QStringList>
#include <QTextStream>

// Runs qvimp with its arguments (without the program name) and returns the
// exit status: 0 success, 1 the work failed or rows were refused, 2 bad usage.
int RunCli(const QStringList& args, QTextStream& out, QTextStream& err);
