#pragma once

#include "migration/report/ImportSummary.h"

#include <QString>

// What a completed run left behind ("399 rows refused, notes not converted
// for 157 patients, 1 difference found by the comparison"), empty when
// everything arrived and the comparison found nothing unexplained: the
// window's words, in the locale's language.
QString whatWasLeftBehind(const migration::ImportSummary& summary);

// The last line of a completed run: the run's own success sentence only when
// nothing was left behind.
QString completedLine(const migration::ImportSummary& summary, bool patientFile);
