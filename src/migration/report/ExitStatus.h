// SPDX-License-Identifier: Apache-2.0

#pragma once

namespace migration {

struct ImportSummary;

// The exit status of a run, as qvimp ends with it and as every report
// records it, whichever front door ran it.
enum ExitStatus {
    AllStored = 0,
    Stopped = 1,     // an error, a stop or a refused target ended the run
    WrongUsage = 2,  // also: the source and the target are one database
    SomeRefused = 3, // finished, but rows were refused, notes left unconverted or
                     // the comparison found a difference
};

// A run that came to its end is 0 or 3 by its summary, any other 1; a run
// refused because the two databases are one is 2.
ExitStatus exitStatus(const ImportSummary& summary, bool sameDatabase = false);

} // namespace migration
