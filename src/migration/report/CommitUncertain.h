// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/DbError.h"

namespace migration {

// The link broke while the run's transaction was being committed: the target
// may hold the whole import or nothing of it, and only reading it again can
// tell (qvimp verifica). Never reported as "nothing written".
class CommitUncertain : public db::DbError {
public:
    explicit CommitUncertain(const db::DbError& cause)
        : db::DbError(QStringLiteral("The link to the target was lost while the import was being "
                                     "committed: whether the target holds the import is unknown. "
                                     "%1")
                          .arg(cause.message()),
                      cause.codes(), cause.sqlState()) {}
};

} // namespace migration
