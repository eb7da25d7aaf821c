// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/LoginOrigin.h"

#include <QString>

class ConfigFile;

// Where the password of the opening dialog came from: config.ini when it is
// still the one read there, the built-in default when config.ini has none
// and it was left as it was, else typed by the operator.
db::LoginOrigin PasswordOrigin(const ConfigFile& config, const QString& password);
