// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <functional>

// This computer's name as other machines on a practice network know it: the
// host name, or empty when it is longer than a NetBIOS name (15 characters).
QString LocalComputerName();

// The first IPv4 address of a host in dotted-decimal text, or empty when the
// lookup fails. An empty name means this computer's host name. Blocks until
// the name service answers.
QString FirstIPv4Address(const QString& hostName);

// The two look-ups the address button makes, replaceable by tests.
struct HostNameLookup {
    std::function<QString()> localComputerName = LocalComputerName;
    std::function<QString(const QString&)> firstIPv4Address = FirstIPv4Address;
};
