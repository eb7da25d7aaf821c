#pragma once

#include "cli/ImportOptions.h"
#include "migration/report/ExitStatus.h"

#include <QStringList>
#include <QTextStream>

// The import commands end with migration::ExitStatus.
using migration::AllStored;
using migration::SomeRefused;
using migration::Stopped;
using migration::WrongUsage;

// "qvimp pazienti" and "qvimp prezzi": args are the options after the
// command word. Progress goes to err, the summary and the final message to
// out, errors to err.
int RunImportCommand(ImportOptions::Kind kind, const QStringList& args, QTextStream& out,
                     QTextStream& err);
