// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

// 1234567 -> "1,234,567" in English, "1.234.567" in Italian: grouped as
// the language qvimp speaks groups them.
QString groupedNumber(qint64 n);
