#include "cli/Cli.h"

#include <gtest/gtest.h>

namespace {
struct CliRun {
    int status;
    QString out, err;
};
CliRun run(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    int status = RunCli(args, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}
} // namespace

TEST(Cli, HelpVersionAndUnknownCommand) {
    CliRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("Usage: qvimp"));

    CliRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith("qvimp " QV_VERSION));

    CliRun unknown = run({"frobnicate"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.contains("unknown command \"frobnicate\""));

    EXPECT_EQ(run({}).status, 2);
}
