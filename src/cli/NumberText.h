#pragma once

#include <QString>

// 1234567 -> "1,234,567", whatever the user's locale.
QString groupedNumber(qint64 n);
