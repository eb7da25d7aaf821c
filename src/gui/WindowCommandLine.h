// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QStringList>
#include <QTextStream>

#include <optional>

// What the window's command line asks before any window is made: its
// version or its help, each with where it reads its settings, printed on
// out. Returns the exit status when that was all, nothing when the window
// is to open. Qt's own options (-platform, -style, ...) are left for the
// application object. Needs an application object, a QCoreApplication being
// enough, so that it works without a display.
std::optional<int> AnswerCommandLine(const QStringList& arguments, QTextStream& out);
