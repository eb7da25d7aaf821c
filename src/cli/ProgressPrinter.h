// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ImportProgress.h"
#include "migration/report/ProgressRate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTextStream>

// Shows an import's progress on standard error: a bar redrawn in place on a
// terminal, plain lines every few seconds otherwise (a log file or a pipe
// would fill up with redrawn bars).
class ProgressPrinter {
    Q_DECLARE_TR_FUNCTIONS(ProgressPrinter)

public:
    enum class Style { Bar, Lines };

    ProgressPrinter(QTextStream& err, Style style, qint64 lineIntervalMs = 5000);
    // Bar when the stream writes to a terminal.
    static Style styleFor(QTextStream& err);

    void update(const migration::ImportProgress& progress);
    // Ends the bar's line, so what follows starts on a line of its own.
    void finish();

private:
    QString describe(const migration::ImportProgress& progress) const;
    void drawBar(const migration::ImportProgress& progress);

    QTextStream& err_;
    Style style_;
    qint64 lineIntervalMs_;
    QString table_;
    QElapsedTimer tableClock_;
    qint64 lastDrawMs_ = -1;
    qint64 lastDone_ = -1;
    bool barOpen_ = false;
};

using migration::formatDuration;
