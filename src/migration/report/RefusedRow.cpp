// SPDX-License-Identifier: Apache-2.0

#include "migration/report/RefusedRow.h"

#include "migration/report/KeyText.h"

namespace migration {

// Hands the key pairs to the free keyText function, which formats them as text.
QString RefusedRow::keyText() const {
    return migration::keyText(key);
}

} // namespace migration
