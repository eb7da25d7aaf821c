// SPDX-License-Identifier: Apache-2.0

#include "db/firebird/ReadAhead.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "support/TempFirebird.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using db::ReadAhead;
using db::Value;

namespace {

// Whether the reader has fetched this many rows, waited for with a bound.
class Fetched {
public:
    void add() {
        {
            const std::lock_guard lock(mutex_);
            ++count_;
        }
        changed_.notify_all();
    }
    bool reaches(int n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return count_ >= n; });
    }
    int count() {
        const std::lock_guard lock(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

} // namespace

// The reader stops once its limit of rows or bytes is queued, a row longer
// than the byte limit still goes through alone, and every row arrives in
// order. The taker lets the reader run first, so that a reader that ignored
// its limits would be seen fetching past them.
TEST(ReadAhead, GoesNoFurtherAheadThanItsLimits) {
    constexpr int total = 60;
    // Each row is a number and a text: two values.
    const qsizetype perRow = static_cast<qsizetype>(2 * sizeof(Value));
    struct Case {
        const char* name;
        std::size_t rows;
        qsizetype bytes;
        qsizetype valueBytes;
        int mostAhead; // queued, plus the one the reader holds
    };
    const Case cases[] = {
        {"rows", 4, 1 << 20, 10, 5},
        {"bytes", 100, 5 * (perRow + 1000), 1000, 6},
        {"a row longer than the limit", 100, 1000, 10000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fetched fetched;
        std::atomic<int> taken = 0;
        std::atomic<int> mostAhead = 0;
        int next = 0;
        ReadAhead ahead(
            [&](std::vector<Value>& row) {
                if (next == total)
                    return false;
                const int ahead = next + 1 - taken.load();
                if (ahead > mostAhead.load())
                    mostAhead.store(ahead);
                row = {Value::fromInt(next), Value::fromBytes(QByteArray(c.valueBytes, 'x'))};
                ++next;
                fetched.add();
                return true;
            },
            db::ReadAheadLimits{c.rows, c.bytes});
        ASSERT_TRUE(fetched.reaches(c.mostAhead));
        // Room for a reader that ignores its limits to show it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(fetched.count(), c.mostAhead);
        std::vector<Value> row;
        for (int i = 0; i < total; ++i) {
            ASSERT_TRUE(ahead.take(row));
            ++taken;
            ASSERT_EQ(row.size(), 2u);
            EXPECT_EQ(row[0].asInt(), i);
            EXPECT_EQ(row[1].asBytes().size(), c.valueBytes);
        }
        EXPECT_FALSE(ahead.take(row));
        EXPECT_FALSE(ahead.take(row));
        // The count of rows taken moves just after each take: one more.
        EXPECT_LE(mostAhead.load(), c.mostAhead + 1);
    }
}

// The rows before a failing read arrive; the error comes at the failing
// row with its own message, and again after.
TEST(ReadAhead, AFailingReadReachesTheTakerAtItsRow) {
    int next = 0;
    ReadAhead ahead([&](std::vector<Value>& row) {
        if (next == 3)
            throw db::DbError(QStringLiteral("page 7 is broken"), {335544335});
        row = {Value::fromInt(next++)};
        return true;
    });
    std::vector<Value> row;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ahead.take(row));
        EXPECT_EQ(row.at(0).asInt(), i);
    }
    for (int again = 0; again < 2; ++again) {
        try {
            ahead.take(row);
            FAIL() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), "page 7 is broken");
            EXPECT_EQ(e.codes(), std::vector<std::int64_t>({335544335}));
        }
    }
}

// Dropped while the reader waits for room, or while it is still reading,
// the reader ends and reads nothing more.
TEST(ReadAhead, EndsWhenDroppedWhileAhead) {
    for (const bool waitingForRoom : {true, false}) {
        SCOPED_TRACE(waitingForRoom ? "waiting for room" : "reading");
        Fetched fetched;
        std::atomic<bool> dropped = false;
        std::atomic<bool> readAfterDrop = false;
        std::atomic<bool> release = waitingForRoom;
        std::thread later;
        {
            ReadAhead ahead(
                [&](std::vector<Value>& row) {
                    if (dropped)
                        readAfterDrop = true;
                    fetched.add();
                    while (!release)
                        std::this_thread::yield();
                    row = {Value::fromInt(1)};
                    return true;
                },
                db::ReadAheadLimits{8, 1 << 20});
            ASSERT_TRUE(fetched.reaches(waitingForRoom ? 9 : 1));
            if (!waitingForRoom) {
                // Let the reading row finish only once the drop has begun.
                later = std::thread([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    release = true;
                });
            }
        }
        dropped = true;
        if (later.joinable())
            later.join();
        // Room for a reader left running to show it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(readAfterDrop);
    }
}

namespace {

QByteArray pattern(qsizetype size, int seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + seed + i / 251) % 26);
    return bytes;
}

// Rows of every kind the copy reads: numbers, text, nulls, short blobs read
// with the row, and now and then a blob long enough to stay in the database
// until asked for.
class QueryReadAhead : public ::testing::Test {
protected:
    static constexpr int rowCount = 1200;
    static constexpr int longEvery = 150;
    static constexpr qsizetype longBytes = 1'200'000;

    void SetUp() override {
        db::Connection& c = fdb.connection();
        c.execute("create table referti (id integer not null primary key, nome varchar(30),"
                  " importo numeric(18,4), breve blob sub_type text, lungo blob sub_type 0)");
        c.beginBatch();
        db::Query q(c, "select * from referti");
        for (int id = 1; id <= rowCount; ++id) {
            q.append();
            q.fieldByName("id").setInt(id);
            if (id % 7 != 0)
                q.fieldByName("nome").setText(QString("Paziente %1").arg(id));
            q.fieldByName("importo").setValue(Value::fromScaled(id * 12345, 4));
            q.fieldByName("breve").setValue(Value::fromBytes(pattern(id % 300, id)));
            if (id % longEvery == 0)
                q.fieldByName("lungo").setValue(Value::fromBlob(pattern(longBytes, id)));
            q.post();
        }
        c.endBatch();
    }

    qvtest::TempFirebird fdb;
};

} // namespace

// Read ahead, every row comes as read in place, while the caller's thread
// reads the long blobs by id and runs other statements on the same
// attachment as the reader fetches: the engine takes one call at a time.
TEST_F(QueryReadAhead, RowsComeAsReadInPlaceWhileTheAttachmentServesTheCaller) {
    db::Connection& c = fdb.connection();
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "read ahead" : "read in place");
        db::Query q(c, "select * from referti order by id");
        q.setReadAhead(ahead);
        int id = 0;
        for (q.open(); !q.eof(); q.next()) {
            ++id;
            ASSERT_EQ(q.fieldByName("id").asInt(), id);
            EXPECT_EQ(q.fieldByName("nome").isNull(), id % 7 == 0);
            if (id % 7 != 0) {
                EXPECT_EQ(q.fieldByName("nome").asText(), QString("Paziente %1").arg(id));
            }
            EXPECT_EQ(q.fieldByName("importo").asValue(), Value::fromScaled(id * 12345, 4));
            EXPECT_EQ(q.fieldByName("breve").asBytes(), pattern(id % 300, id));
            const Value& lungo = q.fieldByName("lungo").asValue();
            if (id % longEvery == 0) {
                EXPECT_NE(lungo.storedBlob(), nullptr);
                EXPECT_TRUE(lungo.asBytes() == pattern(longBytes, id));
            } else {
                EXPECT_TRUE(lungo.isNull());
            }
            if (id % 100 == 0) {
                EXPECT_EQ(
                    db::Query(c, "select count(*) from referti where id <= " + QString::number(id))
                        .firstInt(),
                    id);
            }
        }
        EXPECT_EQ(id, rowCount);
        q.next();
        EXPECT_TRUE(q.eof());
    }
}

// A read that fails part-way gives the rows before it, then the engine's
// own error at the failing row, read ahead or not.
TEST_F(QueryReadAhead, AReadFailingPartWayFailsAtItsRow) {
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "read ahead" : "read in place");
        // Stored in id order, and read in that order.
        db::Query q(fdb.connection(), "select id, 1000 / (id - 700) as quota from referti");
        q.setReadAhead(ahead);
        int rows = 0;
        try {
            for (q.open(); !q.eof(); q.next())
                ++rows;
            FAIL() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.hasCode(335544778)) << e.message().toStdString(); // divide by zero
            EXPECT_TRUE(e.message().startsWith("Cannot read from")) << e.message().toStdString();
        }
        EXPECT_EQ(rows, 699);
        EXPECT_EQ(q.fieldByName("id").asInt(), 699);
    }
}

// Let go of while the reader is ahead, by closing the query, destroying it
// or disconnecting, the cursor and its transaction end with it: the table
// it read can be dropped at once on the same connection.
TEST_F(QueryReadAhead, LetGoWhileAheadLeavesNothingOpen) {
    enum class LetGo { Close, Destroy, Disconnect };
    db::Connection& c = fdb.connection();
    int round = 0;
    for (const LetGo how : {LetGo::Close, LetGo::Destroy, LetGo::Disconnect}) {
        SCOPED_TRACE(static_cast<int>(how));
        const QString table = QString("copia%1").arg(++round);
        c.execute(QString("create table %1 (id integer, lungo blob sub_type 0)").arg(table));
        c.execute(QString("insert into %1 select id, lungo from referti").arg(table));
        {
            db::Query q(c, "select * from " + table);
            q.setReadAhead(true);
            q.open();
            for (int i = 0; i < 10; ++i)
                q.next();
            if (how == LetGo::Close)
                q.close();
            else if (how == LetGo::Disconnect)
                c.disconnect();
            if (how != LetGo::Destroy) {
                EXPECT_FALSE(q.isOpen());
            }
        }
        EXPECT_NO_THROW(c.execute("drop table " + table));
    }
}
