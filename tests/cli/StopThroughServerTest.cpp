#include "CliTestSupport.h"
#include "db/DbError.h"
#include "migration/report/ImportStopped.h"
#include "migration/run/ImportModule.h"
#include "support/TempFirebird.h"

#include <QElapsedTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using qvtest::Practice;

namespace {

// A stop through a server while the target is slow on a group of rows (its
// trigger loops) cancels that group and ends the run: the group's rows are
// not run again one by one, each as slow, and the target is as it was.
TEST(ServerImport, AStopDuringASlowGroupEndsTheRunAtOnce) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    Practice p;
    const QString target = qvtest::serverFileName();
    ASSERT_TRUE(QFile::copy(p.targetPatients(), target));
    const QString server = qvtest::serverSetting("QV_TEST_FB_SERVER");
    const QString login = QStringLiteral("\r\nuser_name=%1\r\npassword=%2")
                              .arg(qvtest::serverSetting("QV_TEST_FB_USER"),
                                   qvtest::serverSetting("QV_TEST_FB_PASSWORD"));
    const QString targetParams =
        QStringLiteral("DriverID=FB\r\nServer=%1\r\nDatabase=%2").arg(server, target) + login;
    {
        db::Connection direct(targetParams);
        // Minutes for each row: a run that tried each row again would not
        // end while the test waits.
        direct.execute("create trigger lenta for clinica before insert as declare i bigint = 0;"
                       " begin while (i < 2000000000) do i = i + 1; end");
        direct.disconnect();
    }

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
    module.IBDatabaseFile.disconnect();

    db::Connection direct(targetParams);
    for (const char* table : {"anagrafica", "cartelle", "clinica"}) {
        db::Query q(direct, QString("select count(*) from %1").arg(table));
        EXPECT_EQ(q.firstInt(), 0) << table;
    }
    direct.disconnect();
    QFile::remove(target);
}

} // namespace
