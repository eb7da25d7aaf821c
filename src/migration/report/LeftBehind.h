// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ImportSummary.h"

#include <QString>

namespace migration {

// What a completed run left behind ("399 rows refused, notes not converted
// for 157 patients, 1 difference found by the proof"); empty when everything
// arrived and the proof found nothing it cannot explain.
QString whatWasLeftBehind(const ImportSummary& summary);

// A completed run in one sentence, in proportion: the import's own words
// only when nothing was left behind.
QString completedSentence(const ImportSummary& summary, bool patientFile);

} // namespace migration
