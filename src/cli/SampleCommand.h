#pragma once

#include "sample/SampleDatabases.h"

#include <QStringList>
#include <QTextStream>
#include <optional>

// "qvimp esempio" (also "qvimp sample"): makes the four sample databases.
// args are the options after the command word.
int RunSampleCommand(const QStringList& args, QTextStream& out, QTextStream& err);

// The options of the command; nullopt with *error set on bad usage.
std::optional<sample::SampleSettings> ParseSampleOptions(const QStringList& args, QString* error);
