// SPDX-License-Identifier: Apache-2.0

#include "SlowGroups.h"
#include "db/DbError.h"
#include "migration/report/CommitUncertain.h"
#include "migration/run/ImportModule.h"
#include "support/FreezingProxy.h"
#include "support/SamplePractice.h"
#include "support/ServerFiles.h"
#include "support/TempFirebird.h"

#include <QUuid>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using qvtest::Practice;

namespace {

// The link to the target's server breaks in the middle of a table: the run
// stops as an error, the rows it could not store are not counted as
// refused, and the target holds nothing of the run.
TEST(ServerImport, ALostLinkStopsTheRunAndLeavesTheTargetAsItWas) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    Practice p;
    const QString target = qvtest::serverFileName();
    ASSERT_TRUE(QFile::copy(p.targetPatients(), target));
    const QString server = qvtest::serverSetting("QV_TEST_FB_SERVER");
    const QString login = QStringLiteral("\r\nuser_name=%1\r\npassword=%2")
                              .arg(qvtest::serverSetting("QV_TEST_FB_USER"),
                                   qvtest::serverSetting("QV_TEST_FB_PASSWORD"));
    auto proxy = std::make_unique<qvtest::FreezingProxy>(
        static_cast<std::uint16_t>(server.section('/', 1).toUInt()));

    migration::ImportModule module;
    module.IBDatabaseKD.setParams("DriverID=FB\r\nDatabase=" + p.sourcePatients() +
                                  "\r\nuser_name=SYSDBA");
    module.IBDatabaseFile.setParams(
        QStringLiteral("DriverID=FB\r\nServer=127.0.0.1/%1\r\nDatabase=%2")
            .arg(proxy->port())
            .arg(target) +
        login);
    module.progress = [&](const migration::ImportProgress& progress) {
        if (progress.table == "CLINICA")
            proxy.reset(); // closes every connection it relays
    };
    try {
        module.ImportaPazienti();
        FAIL() << "the run went on without its link";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    const migration::ImportSummary& s = module.lastSummary();
    EXPECT_FALSE(s.completed());
    ASSERT_GE(s.tables.size(), 3);
    const migration::TableCount& cut = s.tables.last();
    EXPECT_EQ(cut.table, "CLINICA");
    EXPECT_FALSE(cut.complete);
    EXPECT_EQ(cut.refused, 0);
    for (const migration::RefusedRow& r : s.refused)
        EXPECT_NE(r.table, "CLINICA") << r.cause.toStdString();
    module.IBDatabaseFile.disconnect();

    EXPECT_EQ(qvtest::serverRowCounts(target, {"anagrafica", "cartelle", "clinica"}),
              QList<std::int64_t>({0, 0, 0}));
    QFile::remove(target);
}

// An import of a small practice into a copy of its target on the test
// server, reached through a relay the test can cut.
struct ThroughRelay {
    Practice p;
    const QString target = qvtest::serverFileName();
    const QString server = qvtest::serverSetting("QV_TEST_FB_SERVER");
    std::unique_ptr<qvtest::FreezingProxy> proxy = std::make_unique<qvtest::FreezingProxy>(
        static_cast<std::uint16_t>(server.section('/', 1).toUInt()));
    migration::ImportModule module;

    ThroughRelay() {
        QFile::copy(p.targetPatients(), target);
        module.IBDatabaseKD.setParams("DriverID=FB\r\nDatabase=" + p.sourcePatients() +
                                      "\r\nuser_name=SYSDBA");
        QString params = qvtest::serverParams(target);
        params.replace(server, QStringLiteral("127.0.0.1/%1").arg(proxy->port()));
        module.IBDatabaseFile.setParams(params);
    }
    ~ThroughRelay() {
        module.IBDatabaseFile.disconnect();
        QFile::remove(target);
    }
};

// The link breaks while the target's server works on a group of rows: the
// run stops as an error, its rows are not counted as refused, and once the
// server lets go of the cut attachment the target holds nothing of the run;
// the generators, which only the run could set back, are named with the
// values they had.
TEST(ServerImport, ALinkLostDuringAGroupLeavesTheTargetAsItWas) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    for (const qvtest::SlowGroup& slow : qvtest::slowGroups) {
        SCOPED_TRACE(slow.what);
        ThroughRelay r;
        {
            db::Connection direct(qvtest::serverParams(r.target));
            direct.execute(slow.trigger);
            direct.disconnect();
        }
        const QMap<QString, std::int64_t> before = qvtest::serverGenerators(r.target);
        std::atomic<bool> inClinica{false};
        r.module.progress = [&](const migration::ImportProgress& progress) {
            if (progress.table == "CLINICA")
                inClinica = true;
        };
        std::thread cutter([&] {
            while (!inClinica)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // The first group is in the server's hands by now.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            r.proxy.reset();
        });
        try {
            r.module.ImportaPazienti();
            ADD_FAILURE() << "the run went on without its link";
        } catch (const db::DbError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
        cutter.join();
        const migration::ImportSummary& s = r.module.lastSummary();
        EXPECT_FALSE(s.completed());
        for (const migration::RefusedRow& row : s.refused)
            EXPECT_NE(row.table, "CLINICA") << row.cause.toStdString();
        EXPECT_EQ(s.generatorsNotRestored.size(), 7);
        for (const migration::GeneratorValue& g : s.generatorsNotRestored)
            EXPECT_EQ(g.value, before.value(g.generator.toUpper(), -1))
                << g.generator.toStdString();
        r.module.IBDatabaseFile.disconnect();

        // The server may still be running the cut group.
        db::Connection direct(qvtest::serverParams(r.target));
        direct.execute("delete from mon$attachments where mon$attachment_id <> current_connection");
        direct.disconnect();
        EXPECT_EQ(qvtest::serverRowCounts(r.target, {"anagrafica", "cartelle", "clinica"}),
                  QList<std::int64_t>({0, 0, 0}));
    }
}

// The link breaks as the run commits: whether the target holds the import
// is unknown, and the run says so instead of "nothing was written".
TEST(ServerImport, ALinkLostAtTheCommitLeavesTheOutcomeUnknown) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    ThroughRelay r;
    ASSERT_TRUE(QFile::exists(r.target));
    r.module.beforeCommit = [&] { r.proxy.reset(); };
    EXPECT_THROW(r.module.ImportaPazienti(), migration::CommitUncertain);
    EXPECT_FALSE(r.module.lastSummary().completed());
}

// The link breaks as a price list commits: whether that list was filled is
// unknown, the list is named, and it is not said to be left empty.
TEST(ServerImport, ALinkLostAtAPriceListsCommitLeavesItsOutcomeUnknown) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    Practice p;
    const QString target = qvtest::serverFileName();
    ASSERT_TRUE(QFile::copy(p.targetConfig(), target));
    const QString server = qvtest::serverSetting("QV_TEST_FB_SERVER");
    auto proxy = std::make_unique<qvtest::FreezingProxy>(
        static_cast<std::uint16_t>(server.section('/', 1).toUInt()));
    migration::ImportModule module;
    module.IBDatabaseCfgKD.setParams("DriverID=FB\r\nDatabase=" + p.sourceConfig() +
                                     "\r\nuser_name=SYSDBA");
    QString params = qvtest::serverParams(target);
    params.replace(server, QStringLiteral("127.0.0.1/%1").arg(proxy->port()));
    module.IBDatabaseConfigQV.setParams(params);
    QStringList committing;
    module.beforeCommit = [&] {
        committing << module.priceListCommitting();
        if (committing.size() == 2)
            proxy.reset();
    };
    EXPECT_THROW(module.ImportaPrezziari(), migration::CommitUncertain);
    EXPECT_EQ(committing, QStringList({"CODICI", "CODICI2"}));
    EXPECT_EQ(module.priceListCommitting(), "CODICI2");
    EXPECT_EQ(module.commitState(), migration::CommitState::Sent);
    EXPECT_FALSE(module.lastSummary().completed());
    EXPECT_TRUE(module.lastSummary().priceListsLeftEmpty.isEmpty());
    module.IBDatabaseConfigQV.disconnect();
    module.IBDatabaseCfgKD.disconnect();
    QFile::remove(target);
}

// The link breaks at the generator step, before the commit: the rows are
// undone by the server, but the generators cannot be set back, and the
// summary names each with the value it had, instead of leaving it unsaid.
TEST(ServerImport, ALinkLostAtTheGeneratorStepNamesTheGeneratorsNotSetBack) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    ThroughRelay r;
    ASSERT_TRUE(QFile::exists(r.target));
    r.module.beforeGenerators = [&] { r.proxy.reset(); };
    try {
        r.module.ImportaPazienti();
        FAIL() << "the run went on without its link";
    } catch (const migration::CommitUncertain&) {
        FAIL() << "the commit was never sent";
    } catch (const db::DbError&) {
    }
    const migration::ImportSummary& s = r.module.lastSummary();
    EXPECT_FALSE(s.completed());
    QStringList named;
    for (const migration::GeneratorValue& g : s.generatorsNotRestored)
        named << g.generator;
    EXPECT_EQ(named, QStringList({"cod_an_gen", "cod_clin_gen", "SIMB_ID_GEN", "cod_contab_gen",
                                  "cod_id_note", "img_id_gen", "doc_id_gen"}));
    EXPECT_FALSE(s.generatorsRestoreError.isEmpty());
    r.module.IBDatabaseFile.disconnect();
    EXPECT_EQ(qvtest::serverRowCounts(r.target, {"anagrafica"}), QList<std::int64_t>({0}));
}

} // namespace
