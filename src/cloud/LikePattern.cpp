// SPDX-License-Identifier: Apache-2.0

#include "cloud/LikePattern.h"

// Puts a backslash before each backslash, % or _, and leaves every other character as it is. For
// example, a_b% becomes a\_b\%.
QString LikeLiteral(const QString& text) {
    QString pattern;
    pattern.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern;
}
