// SPDX-License-Identifier: Apache-2.0

#include "migration/certificate/MachineAccount.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace migration {

namespace {
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Certificate)
};
} // namespace

QString machineAccount() {
    // The system's word, not $USER, which anyone can set.
    QString user;
    if (const passwd* pw = ::getpwuid(::getuid()))
        user = QString::fromLocal8Bit(pw->pw_name);
    else
        user = QString::number(::getuid());
    return Text::tr("%1 on %2").arg(user, QSysInfo::machineHostName());
}

} // namespace migration
