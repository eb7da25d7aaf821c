// SPDX-License-Identifier: Apache-2.0

#include "migration/run/AdminLogin.h"

#include <QMutex>
#include <QMutexLocker>

namespace migration {

namespace {

// Built on first call; C++ makes that start safe across threads.
QMutex& guard() {
    static QMutex mutex;
    return mutex;
}

// Starts at the build's QV_ADMIN_PASSWORD; setAdminPassword replaces it for every later caller.
QString& stored() {
    static QString password = QStringLiteral(QV_ADMIN_PASSWORD);
    return password;
}

} // namespace

// Returns a copy taken under the lock, so a concurrent set cannot tear it.
QString adminPassword() {
    QMutexLocker lock(&guard());
    return stored();
}

void setAdminPassword(const QString& password) {
    QMutexLocker lock(&guard());
    stored() = password;
}

// The two settings are separated by CRLF.
QString designTimeParams() {
    return QStringLiteral("user_name=sysdba\r\npassword=") + adminPassword();
}

} // namespace migration
