// SPDX-License-Identifier: Apache-2.0

#include "support/TempFirebird.h"

#include <QDir>

namespace qvtest {

// dir_ is declared before path_, so the folder already exists when path_ is built from it.
TempFirebird::TempFirebird(const QString& charSet, const QString& fileName)
    : path_(QDir(dir_.path()).filePath(fileName)) {
    connection_ = std::make_unique<db::Connection>(params());
    connection_->createDatabase(charSet);
}

// The connection is closed before the temporary folder holding the file is removed.
TempFirebird::~TempFirebird() {
    connection_.reset();
}

QString TempFirebird::params() const {
    return QStringLiteral("DriverID=FB\r\nDatabase=%1\r\nuser_name=SYSDBA").arg(path_);
}

QString serverSetting(const char* name) {
    return qEnvironmentVariable(name);
}

// Any non-empty CI value counts.
bool mustHaveServers() {
    return !qEnvironmentVariable("CI").isEmpty();
}

} // namespace qvtest
