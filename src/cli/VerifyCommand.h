#pragma once

#include <QStringList>
#include <QTextStream>

// "qvimp verifica": args are the options after the command word. The table
// and the first differences go to out, errors to err. Exit status 0 when the
// target holds what the import carries (rows the import reported refused
// aside), 3 on differences, 1 on an error, 2 on wrong usage.
int RunVerifyCommand(const QStringList& args, QTextStream& out, QTextStream& err);
