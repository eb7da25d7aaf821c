// SPDX-License-Identifier: Apache-2.0

#include "gui/NetworkNames.h"

#include <QHostAddress>
#include <QHostInfo>

// Longer names come back empty rather than cut short. Passing that empty name to FirstIPv4Address
// makes it look up this computer's host name anyway.
QString LocalComputerName() {
    const QString name = QHostInfo::localHostName();
    constexpr qsizetype MaxComputerNameLength = 15;
    return name.size() <= MaxComputerNameLength ? name : QString();
}

QString FirstIPv4Address(const QString& hostName) {
    const QString name = hostName.isEmpty() ? QHostInfo::localHostName() : hostName;
    if (name.isEmpty())
        return {};
    const QHostInfo info = QHostInfo::fromName(name);
    if (info.error() != QHostInfo::NoError)
        return {};
    // Takes the first IPv4 address in the order the lookup returns them; a host that has only IPv6
    // addresses gives empty.
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return {};
}
