// SPDX-License-Identifier: Apache-2.0

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "support/TempFirebird.h"

#include <QElapsedTimer>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Long enough that only a cancel ends it within the test's patience.
const char* const SlowCount =
    "select count(*) from rdb$fields a, rdb$fields b, rdb$fields c, rdb$fields d";

// Runs the slow count on another thread, cancels it after a moment, and
// tells whether it failed as cancelled within the test's patience.
bool cancelsRunningCount(db::Connection& c) {
    auto running = std::async(std::launch::async, [&] {
        try {
            db::Query(c, SlowCount).firstInt();
        } catch (const db::DbError& e) {
            return e.isCancelled();
        }
        return false;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    c.cancelOperation();
    return running.wait_for(std::chrono::seconds(30)) == std::future_status::ready && running.get();
}

} // namespace

// A statement that the engine is running is cancelled from another thread,
// and the connection serves the next statement normally.
TEST(Cancel, RunningStatementFailsAsCancelledAndTheConnectionGoesOn) {
    qvtest::TempFirebird fb;
    db::Connection& c = fb.connection();
    c.connect();

    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(cancelsRunningCount(c));
    EXPECT_LT(clock.elapsed(), 30000);

    c.clearCancel();
    db::Query after(c, "select count(*) from rdb$database");
    EXPECT_EQ(after.firstInt(), 1);
}

// What the import does after a stop: a cancel that found nothing running,
// then clearCancel. Later statements run, and cancelling still works.
TEST(Cancel, ClearedConnectionRunsAndCancelsAgain) {
    qvtest::TempFirebird fb;
    db::Connection& c = fb.connection();
    c.connect();
    c.cancelOperation();
    c.clearCancel();
    c.execute("create table t (a integer)");
    c.execute("insert into t values (1)");
    EXPECT_EQ(db::Query(c, "select count(*) from t").firstInt(), 1);
    EXPECT_TRUE(cancelsRunningCount(c));
}

TEST(Cancel, NotConnectedDoesNothing) {
    db::Connection c("DriverID=FB\r\nDatabase=/nonexistent/x.fdb");
    c.cancelOperation();
    c.clearCancel();
    EXPECT_FALSE(c.connected());
}
