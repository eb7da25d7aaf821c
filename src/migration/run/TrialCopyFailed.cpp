// SPDX-License-Identifier: Apache-2.0

#include "migration/run/TrialCopyFailed.h"

#include <QStorageInfo>
#include <cerrno>

namespace migration {

namespace {

// Less than this left, the engine's write found the disk full whatever
// error number it passed on.
constexpr qint64 NearlyFull = 1 << 20;

} // namespace

TrialCopyFailed::TrialCopyFailed(const db::DbError& cause, QString folder)
    : db::DbError(cause), folder_(std::move(folder)) {
    for (const db::StatusEntry& e : cause.status())
        if (e.systemError == ENOSPC)
            noRoom_ = true;
    const QStorageInfo disk(folder_);
    if (disk.isValid() && disk.bytesAvailable() < NearlyFull)
        noRoom_ = true;
}

} // namespace migration
