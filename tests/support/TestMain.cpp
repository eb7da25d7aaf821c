// SPDX-License-Identifier: Apache-2.0

#include "common/LeakSuppressions.h"
#include "common/UbsanReportPath.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test binary gets a widget-capable application object, so window tests
// and core tests share one main(); CTest sets QT_QPA_PLATFORM=offscreen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
