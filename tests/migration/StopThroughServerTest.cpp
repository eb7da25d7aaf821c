// SPDX-License-Identifier: Apache-2.0

#include "SlowGroups.h"
#include "db/DbError.h"
#include "migration/report/ImportStopped.h"
#include "migration/run/ImportModule.h"
#include "support/SamplePractice.h"
#include "support/ServerFiles.h"
#include "support/TempFirebird.h"

#include <QElapsedTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using qvtest::Practice;

namespace {

// A stop through a server while the target is slow on a group of rows (its
// trigger loops) cancels that group and ends the run: the group's rows are
// not run again one by one, each as slow, and the target is as it was,
// generators included.
TEST(ServerImport, AStopDuringASlowGroupEndsTheRunAtOnce) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    for (const qvtest::SlowGroup& slow : qvtest::slowGroups) {
        SCOPED_TRACE(slow.what);
        Practice p;
        const QString target = qvtest::serverFileName();
        ASSERT_TRUE(QFile::copy(p.targetPatients(), target));
        const QString targetParams = qvtest::serverParams(target);
        {
            db::Connection direct(targetParams);
            direct.execute(slow.trigger);
            direct.disconnect();
        }
        const QMap<QString, std::int64_t> generators = qvtest::serverGenerators(target);

        migration::ImportModule module;
        module.IBDatabaseKD.setParams("DriverID=FB\r\nDatabase=" + p.sourcePatients() +
                                      "\r\nuser_name=SYSDBA");
        module.IBDatabaseFile.setParams(targetParams);
        std::atomic<bool> inClinica{false};
        module.progress = [&](const migration::ImportProgress& progress) {
            if (progress.table == "CLINICA")
                inClinica = true;
        };
        QElapsedTimer sinceStop;
        std::thread stopper([&] {
            while (!inClinica)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // The first group is in the server's hands by now.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            sinceStop.start();
            module.requestStop();
        });
        EXPECT_THROW(module.ImportaPazienti(), migration::ImportStopped);
        const qint64 waited = sinceStop.elapsed();
        stopper.join();
        EXPECT_LT(waited, 60000) << "the stop waited for the rows of the cancelled group";
        const migration::ImportSummary& s = module.lastSummary();
        EXPECT_FALSE(s.completed());
        for (const migration::RefusedRow& r : s.refused)
            EXPECT_NE(r.table, "CLINICA") << r.cause.toStdString();
        EXPECT_TRUE(s.generatorsNotRestored.isEmpty());
        module.IBDatabaseFile.disconnect();

        EXPECT_EQ(qvtest::serverRowCounts(target, {"anagrafica", "cartelle", "clinica"}),
                  QList<std::int64_t>({0, 0, 0}));
        EXPECT_EQ(qvtest::serverGenerators(target), generators);
        QFile::remove(target);
    }
}

} // namespace
