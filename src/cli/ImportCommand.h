#pragma once

#include "cli/ImportOptions.h"

#include <QStringList>
#include <QTextStream>

// Exit statuses of the import commands.
enum ImportStatus {
    AllStored = 0,
    Stopped = 1, // an error, a stop or a refused target ended the run
    WrongUsage = 2,
    SomeRefused = 3, // finished, but rows were refused or notes left unconverted
};

// "qvimp pazienti" and "qvimp prezzi": args are the options after the
// command word. Progress goes to err, the summary and the final message to
// out, errors to err.
int RunImportCommand(ImportOptions::Kind kind, const QStringList& args, QTextStream& out,
                     QTextStream& err);
