// SPDX-License-Identifier: Apache-2.0

#include "cli/SampleCommand.h"
#include "cli/Cli.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The exit status of one CLI run, together with everything it wrote to its output and error
// streams.
struct CliRun {
    int status;
    QString out, err;
};
// Runs the CLI in-process, where the first argument is the command name. QTextStream buffers its
// writes, so both streams are flushed before the strings are copied into the result.
CliRun run(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    int status = RunCli(args, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}
} // namespace

// Options accept both the "--name value" and "--name=value" forms. With only --dir given, the
// defaults are 1000 patients, seed 1 and no replace. Each bad entry must be refused, and the error
// must contain its fragment, since the check is a substring match and not an equality.
TEST(SampleCommand, ParsesOptions) {
    QString error;
    auto s = ParseSampleOptions({"--dir", "/tmp/a", "--patients", "250", "--seed=77", "--replace"},
                                &error);
    // ASSERT stops the test before s is dereferenced if parsing failed, and prints the parser's
    // message.
    ASSERT_TRUE(s) << error.toStdString();
    EXPECT_EQ(s->folder, QStringLiteral("/tmp/a"));
    EXPECT_EQ(s->patients, 250);
    EXPECT_EQ(s->seed, 77u);
    EXPECT_TRUE(s->replace);

    s = ParseSampleOptions({"--dir=/tmp/b"}, &error);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->patients, 1000);
    EXPECT_EQ(s->seed, 1u);
    EXPECT_FALSE(s->replace);

    const struct {
        QStringList args;
        const char* message;
    } bad[] = {
        {{}, "--dir is required"},
        {{"--dir"}, "--dir needs a value"},
        {{"--dir", "x", "--patients", "-3"}, "--patients wants"},
        {{"--dir", "x", "--patients", "many"}, "--patients wants"},
        {{"--dir", "x", "--seed", "-1"}, "--seed wants"},
        {{"--dir", "x", "--colour"}, "unknown option \"--colour\""},
    };
    // The same error string is reused across cases, so each check reads only the message from the
    // call just made.
    for (const auto& b : bad) {
        EXPECT_FALSE(ParseSampleOptions(b.args, &error)) << b.message;
        EXPECT_TRUE(error.contains(QLatin1String(b.message))) << error.toStdString();
    }
}

// Both command names are used: "esempio" makes the four files, and "sample" then meets them.
// Without --replace it fails with status 1; with --replace it succeeds. A missing --dir is a usage
// error, which gives status 2 and not 1.
TEST(SampleCommand, BothNamesMakeTheFilesAndExistingFilesNeedReplace) {
    QTemporaryDir dir;
    const QString folder = dir.path();

    CliRun first = run({"esempio", "--dir", folder, "--patients", "5"});
    EXPECT_EQ(first.status, 0) << first.err.toStdString();
    for (const char* name : {"kardelo_pazienti.fdb", "quelvar_pazienti.fdb", "kardelo_config.fdb",
                             "quelvar_config.fdb"})
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(name))) << name;

    CliRun again = run({"sample", "--dir", folder, "--patients", "5"});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains("already exists")) << again.err.toStdString();

    CliRun replaced = run({"sample", "--dir", folder, "--patients", "5", "--replace"});
    EXPECT_EQ(replaced.status, 0) << replaced.err.toStdString();

    CliRun usage = run({"esempio", "--patients", "5"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_TRUE(usage.err.contains("--dir is required"));
}

// The shipped .sql scripts are copied to a scratch folder so one of them can be broken without
// touching the originals.
TEST(SampleCommand, FailureReportsTheCauseAndLeavesNoFiles) {
    QTemporaryDir scripts, out;
    const QString source = QStringLiteral(QV_SOURCE_DIR "/sql");
    for (const QString& name : QDir(source).entryList({"*.sql"}))
        ASSERT_TRUE(QFile::copy(QDir(source).filePath(name), QDir(scripts.path()).filePath(name)));
    QFile last(QDir(scripts.path()).filePath("quelvar_config.sql"));
    ASSERT_TRUE(last.open(QIODevice::Append));
    last.write("\nCREATE TABLE ROTTA (X NOSUCHTYPE);\n");
    last.close();

    CliRun broken =
        run({"esempio", "--dir", out.path(), "--patients", "3", "--sql", scripts.path()});
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(broken.err.contains("NOSUCHTYPE")) << broken.err.toStdString();
    EXPECT_TRUE(QDir(out.path()).entryList({"*.fdb"}).isEmpty());

    // out.path() holds no .sql files, so pointing --sql at it must fail before any database is
    // made. --patients is omitted here, so the default count applies.
    CliRun missing = run({"esempio", "--dir", out.path(), "--sql", out.path()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("No schema scripts")) << missing.err.toStdString();
}
