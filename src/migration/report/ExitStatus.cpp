// SPDX-License-Identifier: Apache-2.0

#include "migration/report/ExitStatus.h"

#include "migration/report/ImportSummary.h"

namespace migration {

// The checks are taken in order: one database wins over any summary, then an unfinished run, then
// clean(). An empty summary has no final message, so it gives Stopped.
ExitStatus exitStatus(const ImportSummary& summary, bool sameDatabase) {
    if (sameDatabase)
        return WrongUsage;
    if (!summary.completed())
        return Stopped;
    return summary.clean() ? AllStored : SomeRefused;
}

} // namespace migration
