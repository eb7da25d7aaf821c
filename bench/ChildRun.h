// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <QStringList>

// A program run to its end: its exit status, wall and processor time, and
// peak resident memory.
struct ChildRun {
    int status = -1; // exit status; -1 when it did not exit normally
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of the child
    long peakKb = 0;       // the child's own maximum resident set (ru_maxrss)
};

// Runs program with args, its standard output and error going to logFile.
ChildRun runChild(const QString& program, const QStringList& args, const QString& logFile);
