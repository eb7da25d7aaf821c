// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/run/ImportKind.h"

#include <QString>
#include <QStringList>

// How one import run from the window ended, as the window words it, beside
// its summary.
struct RunOutcome {
    using Import = migration::ImportKind;

    Import import = Import::PatientFile;
    QString error;             // what ended the run early, worded for the operator; empty otherwise
    bool stopped = false;      // the operator stopped it
    bool refused = false;      // refused before it wrote anything
    bool sameDatabase = false; // refused: the source and the target are one database
    bool dryRun = false;       // a trial: rolled back, nothing written
    bool targetUnchanged = false;   // ended early with the target as it was
    bool commitUncertain = false;   // the link broke during the commit: outcome unknown
    bool comparisonStopped = false; // stopped once saved: only the comparison was skipped
    QStringList notRun;             // steps an early end left undone
    QString reportFile;             // the report written for this run
    QString reportError;            // why no report could be written
    QString certificateFile;        // the certificate beside it; none for a trial
    QString certificateError;       // why no certificate could be written

    bool endedEarly() const { return stopped || !error.isEmpty(); }
};
