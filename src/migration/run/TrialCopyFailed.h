// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/DbError.h"

namespace migration {

// The trial's copy of the target could not be made or could not take what
// the trial wrote: a fault of the trial, not of the target, which was not
// touched. The engine's message and codes are kept.
class TrialCopyFailed : public db::DbError {
public:
    TrialCopyFailed(const db::DbError& cause, QString folder);

    // The temporary folder that holds the copy.
    const QString& folder() const { return folder_; }
    // The folder's disk had no room left.
    bool noRoom() const { return noRoom_; }

private:
    QString folder_;
    bool noRoom_ = false;
};

} // namespace migration
