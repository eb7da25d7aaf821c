// SPDX-License-Identifier: Apache-2.0

#include "ScriptedUiPrompts.h"
#include "common/AppLocations.h"
#include "gui/NetworkNames.h"
#include "gui/QtUiPrompts.h"

#include <QDir>
#include <QHostInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

// LocalComputerName is expected to equal the host name when that name has at most 15 characters,
// and to be empty otherwise. A 15-character host name comes back whole, while a 16-character one
// gives an empty string.
TEST(NetworkNames, ComputerNameIsTheHostNameUpToFifteenCharacters) {
    const QString host = QHostInfo::localHostName();
    EXPECT_EQ(LocalComputerName(), host.size() <= 15 ? host : QString());
}

TEST(NetworkNames, FirstIPv4AddressOfAKnownNameAndOfThisComputer) {
    // A name that resolves to the loopback address gives its dotted text, and text that is already
    // an IPv4 address comes back unchanged.
    EXPECT_EQ(FirstIPv4Address("localhost"), "127.0.0.1");
    EXPECT_EQ(FirstIPv4Address("192.168.7.9"), "192.168.7.9");
    // An empty name looks up this computer; whatever it finds is IPv4 text or nothing.
    const QString own = FirstIPv4Address(QString());
    if (!own.isEmpty()) {
        // QHostAddress gives an unknown protocol for text that is not an address, so both a
        // malformed result and an IPv6 result fail here.
        EXPECT_EQ(QHostAddress(own).protocol(), QAbstractSocket::IPv4Protocol) << own.toStdString();
    }
}

TEST(BrowserStartFolder, MissingFoldersFallBackToTheDatabaseFolderThenHome) {
    QTemporaryDir existing;
    ASSERT_TRUE(existing.isValid());
    // A folder that exists is returned exactly as it was asked for.
    EXPECT_EQ(QtUiPrompts::StartFolder(existing.path()), existing.path());

    const QString databaseFolder = AppLocations::Current().DatabaseFolder();
    const bool hadDatabaseFolder = QDir(databaseFolder).exists();
    // If the database folder already exists on this machine, only the fallback to it can be
    // checked. The test returns so that it never removes a folder it did not create.
    if (hadDatabaseFolder) {
        EXPECT_EQ(QtUiPrompts::StartFolder("c:\\kardelo\\database"), databaseFolder);
        return;
    }
    // With no database folder, both a missing path and an empty request fall through to the home
    // folder.
    for (const QString& requested : {QString("c:\\kardelo\\database"), QString()})
        EXPECT_EQ(QtUiPrompts::StartFolder(requested), QDir::homePath());
    ASSERT_TRUE(QDir().mkpath(databaseFolder));
    // The folder exists only for this call. The result is captured first so the folder can be
    // removed before the comparison runs.
    const QString chosen = QtUiPrompts::StartFolder("c:\\kardelo\\database");
    QDir(databaseFolder).removeRecursively();
    EXPECT_EQ(chosen, databaseFolder);
}

TEST(ScopedWaitCursor, HourglassGoesAwayOnEveryWayOut) {
    ScriptedUiPrompts prompts;
    { ScopedWaitCursor wait(prompts); }
    try {
        ScopedWaitCursor wait(prompts);
        throw std::runtime_error("database error");
    } catch (const std::runtime_error&) {
    }
    // Each guard pushes true when it is built and false when it is destroyed. This happens both on
    // a plain scope exit and when the throw unwinds the stack, so there are four entries in that
    // order.
    EXPECT_EQ(prompts.waitCursor, (std::vector<bool>{true, false, true, false}));
}
