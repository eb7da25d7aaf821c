// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

// The least any import through the engine's client interface can cost on
// this engine version: the five patient tables fetched row by row from the
// source and stored with one INSERT each into an empty target, the fetched
// message handed to the insert as it is (the engine converts), blobs copied,
// the same corrections as the engine's own copy, no checks, no report, no
// notes and no generators. A refused row is counted and skipped.
struct ApiFloorResult {
    double seconds = 0;
    double cpuSeconds = 0;
    qint64 stored = 0;
    qint64 refused = 0;
    qint64 failedBlocks = 0; // groups stored again row by row
};

enum class FloorMode {
    OneThread,  // fetch and store on one thread
    TwoThreads, // the fetching on a second
    Blocks,     // and the rows stored in groups, one EXECUTE BLOCK each
};

ApiFloorResult runApiFloor(const QString& source, const QString& target, FloorMode mode);
