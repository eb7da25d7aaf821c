// SPDX-License-Identifier: Apache-2.0

#include "common/ProgramVersion.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

// The project's version, and at most the commit and a mark of changes after
// it: a text that scripts can compare with the package's version.
TEST(ProgramVersion, IsTheProjectsVersionWithAtMostTheCommit) {
    const QString version = programVersion();
    ASSERT_TRUE(version.startsWith(QStringLiteral(QV_PROJECT_VERSION))) << version.toStdString();
    const QString rest = version.mid(QStringLiteral(QV_PROJECT_VERSION).size());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^(\\+g[0-9a-f]{7,}(-dirty)?)?$")).match(rest).hasMatch())
        << version.toStdString();
}
