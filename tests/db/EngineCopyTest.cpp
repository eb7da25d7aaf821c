// SPDX-License-Identifier: Apache-2.0

#include "db/EngineCopy.h"
#include "db/Connection.h"
#include "db/ConnectionParams.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "support/TempFirebird.h"

#include <QFile>
#include <gtest/gtest.h>

// The copy holds what the database holds while our attachment stays open on
// it, and writing into the copy leaves the original as it was.
TEST(EngineCopy, CopiesAnOpenDatabaseWithItsCommittedRowsOnly) {
    qvtest::TempFirebird fb;
    db::Connection& c = fb.connection();
    c.connect();
    c.execute("create table t (id integer, note varchar(20))");
    c.execute("insert into t values (1, 'uno')");
    c.execute("insert into t values (2, 'due')");

    const QString copy = fb.dir() + "/copy.fdb";
    db::CopyDatabaseByEngine(db::ConnectionParams::parse(fb.params()), copy);

    ASSERT_TRUE(QFile::exists(copy));
    db::ConnectionParams params = db::ConnectionParams::parse(fb.params());
    params.set("Database", copy);
    db::Connection opened(params.toText());
    opened.connect();
    EXPECT_EQ(db::Query(opened, "select count(*) from t").firstInt(), 2);
    opened.execute("insert into t values (3, 'tre')");
    EXPECT_EQ(db::Query(c, "select count(*) from t").firstInt(), 2);
}

TEST(EngineCopy, AMissingDatabaseRaisesAndLeavesNoCopy) {
    qvtest::TempFirebird fb;
    db::ConnectionParams params = db::ConnectionParams::parse(fb.params());
    params.set("Database", fb.dir() + "/none.fdb");
    const QString copy = fb.dir() + "/copy.fdb";
    EXPECT_THROW(db::CopyDatabaseByEngine(params, copy), db::DbError);
    EXPECT_FALSE(QFile::exists(copy));
}

namespace {

// Enough rows that the copy takes many exchanges with the engine.
void fill(db::Connection& c) {
    c.execute("create table t (id integer, note varchar(2000))");
    c.execute(
        "execute block as declare i integer = 0; begin while (i < 8000) do begin "
        "insert into t values (:i, lpad('', 2000, uuid_to_char(gen_uuid()))); i = i + 1; end end");
}

struct Traces {
    int backupState = -1;
    int historyRows = -1;
    bool delta = false;
};

Traces tracesIn(qvtest::TempFirebird& fb) {
    db::Connection& c = fb.connection();
    Traces t;
    t.backupState = db::Query(c, "select mon$backup_state from mon$database").firstInt();
    t.historyRows = db::Query(c, "select count(*) from rdb$backup_history").firstInt();
    t.delta = QFile::exists(fb.path() + ".delta");
    return t;
}

} // namespace

// The engine's own backup mode would leave state in the database for as
// long as a cut copy did not end it; the copy made here reads only.
TEST(EngineCopy, LeavesNoStateInTheDatabase) {
    qvtest::TempFirebird fb;
    db::Connection& c = fb.connection();
    c.connect();
    fill(c);
    const QString copy = fb.dir() + "/copy.fdb";
    db::CopyDatabaseByEngine(db::ConnectionParams::parse(fb.params()), copy);
    const Traces t = tracesIn(fb);
    EXPECT_EQ(t.backupState, 0);
    EXPECT_EQ(t.historyRows, 0);
    EXPECT_FALSE(t.delta);
    db::ConnectionParams params = db::ConnectionParams::parse(fb.params());
    params.set("Database", copy);
    db::Connection opened(params.toText());
    EXPECT_EQ(db::Query(opened, "select count(*) from t").firstInt(), 8000);
}

// A stop met at any exchange of the backup or of the restore cuts the copy
// there: nothing of it is left, the database is as it was, and the engine
// makes the next copy whole.
TEST(EngineCopy, AStopCutsTheCopyAndLeavesNothing) {
    qvtest::TempFirebird fb;
    db::Connection& c = fb.connection();
    c.connect();
    fill(c);
    struct Cut {
        bool restoring; // counted from the restore's start, when the copy exists
        int exchanges;
    };
    const Cut cuts[] = {{false, 1}, {false, 5}, {false, 40}, {false, 200},
                        {true, 0},  {true, 1},  {true, 40},  {true, 200}};
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(testing::Message()
                     << (cut.restoring ? "restore " : "backup ") << cut.exchanges);
        const QString copy = fb.dir() + "/copy.fdb";
        int asked = 0;
        try {
            db::CopyDatabaseByEngine(db::ConnectionParams::parse(fb.params()), copy, [&] {
                if (cut.restoring && !QFile::exists(copy))
                    return false;
                return ++asked > cut.exchanges;
            });
            ADD_FAILURE() << "the copy ended before its stop";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.isCancelled()) << e.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_FALSE(QFile::exists(copy + ".fbk"));
        const Traces t = tracesIn(fb);
        EXPECT_EQ(t.backupState, 0);
        EXPECT_EQ(t.historyRows, 0);
        EXPECT_FALSE(t.delta);
    }
    const QString copy = fb.dir() + "/copy.fdb";
    db::CopyDatabaseByEngine(db::ConnectionParams::parse(fb.params()), copy);
    db::ConnectionParams params = db::ConnectionParams::parse(fb.params());
    params.set("Database", copy);
    db::Connection opened(params.toText());
    EXPECT_EQ(db::Query(opened, "select count(*) from t").firstInt(), 8000);
}
