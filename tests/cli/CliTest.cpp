// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"
#include "common/ProgramVersion.h"

#include <gtest/gtest.h>

using qvtest::CliRun;
using qvtest::runCli;

// Help and version end with status 0 and write to standard output; an unknown command and an empty
// argument list both end with status 2.
TEST(Cli, HelpVersionAndUnknownCommand) {
    CliRun help = runCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("Usage: qvimp"));
    EXPECT_TRUE(help.out.contains("pazienti"));
    EXPECT_TRUE(help.out.contains("prezzi"));

    CliRun version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    // The trailing newline requires the version line to come first and to end right after the
    // version.
    EXPECT_TRUE(version.out.startsWith("qvimp " + programVersion() + "\n"));

    CliRun unknown = runCli({"frobnicate"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.contains("unknown command \"frobnicate\""));

    // Giving no command at all counts as a usage error, with the same status as an unknown one.
    EXPECT_EQ(runCli({}).status, 2);
}
