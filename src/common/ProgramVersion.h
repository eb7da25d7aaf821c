// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

// The version of this build: the project's ("0.1.0"), plus the commit it was
// built from when built from a git checkout ("0.1.0+g1234abc", with "-dirty"
// after it when the checkout had changes).
QString programVersion();
