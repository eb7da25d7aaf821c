// SPDX-License-Identifier: Apache-2.0

#pragma once

// The process's embedded engine, made ready before the client's first use.
// Not part of the public API.

#include <firebird/Interface.h>

#include <QString>

namespace db::fb {

// The client's master interface, obtained once the account's lock folder is
// in force.
Firebird::IMaster* startClient();

// Why this process's embedded engine may not open a database: the account's
// lock folder cannot be used, or the engine is set to share files between
// processes, which a lock folder per account would make unsafe. Empty when
// it may.
QString embeddedRefusal();

} // namespace db::fb
