// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

// The least any import through the engine's client interface can cost on
// this engine version: the five patient tables fetched row by row from the
// source and stored with one INSERT each into an empty target, the fetched
// message handed to the insert as it is (the engine converts), blobs copied,
// the same corrections as the engine's own copy, no checks, no report, no
// notes and no generators. A refused row is counted and skipped. Run either
// on one thread, or with the fetching on a second thread.
struct ApiFloorResult {
    double seconds = 0;
    double cpuSeconds = 0;
    qint64 stored = 0;
    qint64 refused = 0;
};

ApiFloorResult runApiFloor(const QString& source, const QString& target, bool twoThreads);
