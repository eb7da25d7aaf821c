// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

// The running executable's folder with a trailing separator of this platform.
QString ExecutableFolder();

// The platform's path separator as text ("/" here, "\\" on Windows).
QString PathSeparator();
