// SPDX-License-Identifier: Apache-2.0

#include "db/DbError.h"
#include "db/Query.h"
#include "support/TempFirebird.h"

#include <gtest/gtest.h>

using db::Value;

namespace {

const char* const Table = "create table referti (id integer not null primary key,"
                          " immagine blob sub_type 0, diario blob sub_type text)";

QByteArray pattern(qsizetype size, int seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed + i / 251) & 0xFF);
    return bytes;
}

} // namespace

// A long blob read from one database and stored into another goes across
// piece by piece: the value read is never filled, and what arrives is byte
// for byte what left. Short blobs are read at once.
TEST(LongBlob, CarriedBetweenDatabasesWithoutBeingHeldWhole) {
    qvtest::TempFirebird source, target;
    source.connection().execute(Table);
    target.connection().execute(Table);
    const struct {
        QByteArray image, diary;
        bool stored;
    } rows[] = {
        {pattern(3'000'000, 1), pattern(2'500'000, 2).replace('\0', 'x'), true},
        {pattern(100, 3), "caff\xE8 \x80", false},
    };
    {
        db::Query q(source.connection(), "select * from referti");
        q.open();
        int id = 0;
        for (const auto& r : rows) {
            q.append();
            q.fieldByName("id").setInt(++id);
            q.fieldByName("immagine").setValue(Value::fromBlob(r.image));
            q.fieldByName("diario").setValue(Value::fromBytes(r.diary));
            q.post();
        }
    }
    {
        db::Query from(source.connection(), "select * from referti order by id");
        db::Query to(target.connection(), "select * from referti");
        from.open();
        to.open();
        for (const auto& r : rows) {
            ASSERT_FALSE(from.eof());
            to.append();
            for (const char* column : {"id", "immagine", "diario"})
                to.fieldByName(column).setValue(from.fieldByName(column).asValue());
            to.post();
            for (const char* column : {"immagine", "diario"})
                EXPECT_EQ(from.fieldByName(column).asValue().storedBlob() != nullptr, r.stored)
                    << column;
            from.next();
        }
    }
    db::Query q(target.connection(), "select * from referti order by id");
    q.open();
    for (const auto& r : rows) {
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.fieldByName("immagine").asValue().kind(), Value::Kind::Blob);
        EXPECT_EQ(q.fieldByName("diario").asValue().kind(), Value::Kind::Text);
        EXPECT_TRUE(q.fieldByName("immagine").asBytes() == r.image);
        EXPECT_TRUE(q.fieldByName("diario").asBytes() == r.diary);
        q.next();
    }
}

// A long value kept after its query closed can no longer be read from the
// database: that is an error, never a crash or an empty value.
TEST(LongBlob, KeptPastItsQueryIsAClearError) {
    qvtest::TempFirebird fdb;
    fdb.connection().execute(Table);
    {
        db::Query q(fdb.connection(), "select * from referti");
        q.open();
        q.append();
        q.fieldByName("id").setInt(1);
        q.fieldByName("immagine").setValue(Value::fromBlob(pattern(2'000'000, 4)));
        q.post();
    }
    Value kept;
    {
        db::Query q(fdb.connection(), "select immagine from referti");
        q.open();
        kept = q.fieldByName("immagine").asValue();
        EXPECT_EQ(kept.asBytes().size(), 2'000'000); // read while the query is open
        kept = q.fieldByName("immagine").asValue();
    }
    EXPECT_THROW(kept.asBytes(), db::DbError);
}
