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
