// SPDX-License-Identifier: Apache-2.0

#include "common/ProgramVersion.h"

// Generated at build time (cmake/QvVersion.cmake); included here alone, so
// that a new commit compiles this file again and nothing else.
#include "QvVersion.h"

QString programVersion() {
    return QStringLiteral(QV_VERSION);
}
