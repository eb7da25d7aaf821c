// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ImportSummary.h"

#include <QString>

// The last line of a completed run: the run's own success sentence only when
// nothing was left behind, else the window's words in the locale's language;
// a trial says what a real run would leave behind.
QString completedLine(const migration::ImportSummary& summary, bool patientFile);
