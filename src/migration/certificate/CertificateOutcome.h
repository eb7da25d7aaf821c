// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/certificate/CertificateFacts.h"

#include <QString>

namespace migration {

// The run's outcome in one sentence, in proportion: the import's own words
// only when everything arrived and the proof found nothing.
QString certificateOutcome(const CertificateFacts& facts);

// What an exit status means for this kind of run.
QString exitStatusMeaning(CertificateKind kind, int status);

} // namespace migration
