// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

// text as a LIKE pattern that matches only itself: the server's escape
// character (backslash) and the wildcards % and _ are escaped.
QString LikeLiteral(const QString& text);
