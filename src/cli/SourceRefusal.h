// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

namespace migration {
class GuardError;
}

// A source that is the target product's file, or neither product's
// (GuardError::WrongSource), as qvimp words it; source names the database.
QString sourceRefusalText(const migration::GuardError& e, bool patientFile, const QString& source);
