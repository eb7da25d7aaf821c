#include "CliTestSupport.h"
#include "support/TempFirebird.h"

#include <QUuid>
#include <gtest/gtest.h>

using qvtest::CliRun;
using qvtest::Practice;
using qvtest::runCli;

namespace {

// A copy of the sample source configuration in the test server's folder.
QString serverCopy(const Practice& p) {
    const QString file = QDir(qvtest::serverSetting("QV_TEST_FB_DIR"))
                             .filePath(QUuid::createUuid().toString(QUuid::Id128) + ".fdb");
    QFile::copy(p.sourceConfig(), file);
    return file;
}

} // namespace

TEST(ServerImport, SourceOnAServerWithTheRightAndAWrongPassword) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    Practice p;
    const QString source = serverCopy(p);
    const QString host = qvtest::serverSetting("QV_TEST_FB_SERVER");
    const QString user = qvtest::serverSetting("QV_TEST_FB_USER");
    const QString right =
        p.writeFile("right.txt", qvtest::serverSetting("QV_TEST_FB_PASSWORD").toUtf8() + "\n");
    const QString wrong = p.writeFile("wrong.txt", "Sbagliata-4471\n");

    const CliRun refused = runCli({"prezzi", "--source", source, "--source-host", host, "--target",
                                   p.targetConfig(), "--user", user, "--password-file", wrong});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("cannot open the source configuration database \"" + source +
                                     "\" on " + host))
        << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains("Sbagliata-4471"));
    EXPECT_FALSE(refused.out.contains("Sbagliata-4471"));
    // Nothing was dropped in the target.
    EXPECT_EQ(p.count(p.targetConfig(), "select count(*) from rdb$relation_fields where "
                                        "rdb$relation_name = 'CODICI' and rdb$field_name = "
                                        "'PREZZOTOT'"),
              0);

    const CliRun done = runCli({"prezzi", "--source", source, "--source-host", host, "--target",
                                p.targetConfig(), "--user", user, "--password-file", right});
    EXPECT_EQ(done.status, 3) << done.err.toStdString();
    EXPECT_GT(p.count(p.targetConfig(), "select count(*) from codici where prezzotot = prezzo"), 0);
    QFile::remove(source);
}
