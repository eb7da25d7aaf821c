// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

namespace db {

// Where the password a connection logs in with came from; never the
// password itself. A refused login can then say which file to correct.
struct LoginOrigin {
    enum class Kind {
        Unknown,
        ConfigIni,      // path: the config.ini read
        PasswordFile,   // path: the file named on the command line
        BuiltInDefault, // nothing set it: the administrator password setting
        Typed,          // the operator typed it in the window
    };
    Kind kind = Kind::Unknown;
    QString path;
};

} // namespace db
