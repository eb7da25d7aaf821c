// SPDX-License-Identifier: Apache-2.0

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/firebird/EachRowSink.h"
#include "db/firebird/GroupedRowSink.h"
#include "db/firebird/PipelinedRowSink.h"
#include "support/TempFirebird.h"

#include <QDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <optional>

namespace {

const char* const Schema[] = {
    "create table righe (id integer not null primary key, nome varchar(5) not null, "
    "voto smallint check (voto between 0 and 10), prezzo numeric(18,4), giorno date, "
    "nota blob sub_type 1, auto_id integer)",
    "create generator gen_righe",
    "create trigger righe_bi for righe active before insert position 0 as begin "
    "if (new.auto_id is null) then new.auto_id = gen_id(gen_righe, 1); end",
};

// One row to store: null fields are left unassigned.
struct Input {
    int id;
    std::optional<QString> nome;
    std::optional<int> voto;
    QString nota;
};

// A row that the target refuses, for each way a row can be at fault.
const Input DuplicateKey{1, QStringLiteral("bis"), 1, {}};
const Input MissingName{20, std::nullopt, 2, {}};
const Input TooLong{21, QStringLiteral("troppo lungo"), 3, {}};
const Input OutOfRange{22, QStringLiteral("voto"), 11, {}};

Input good(int id) {
    return {id, QStringLiteral("r%1").arg(id), id % 11, id % 3 ? QString() : QStringLiteral("n")};
}

// Rows of one shape: the same columns assigned.
Input alike(int id) {
    return {id, QStringLiteral("a%1").arg(id), id % 11, {}};
}

// "3 stored", or "4 refused [codes] message".
using Outcome = std::string;

// How the rows are stored besides in groups.
enum class Alone {
    Each,   // one by one, at once
    Behind, // one by one on a thread behind the caller; a refusal also says
            // how many rows the target then holds, and the id it was handed
};

std::vector<Outcome> storeAll(db::Connection& c, const std::vector<Input>& rows,
                              std::optional<int> groupRows, bool background = false,
                              std::optional<Alone> alone = std::nullopt) {
    for (const char* s : Schema)
        c.execute(QString::fromLatin1(s));
    std::vector<Outcome> outcomes;
    db::RowSink* sinkSeen = nullptr;
    db::Query* querySeen = nullptr;
    auto settled = [&](std::int64_t row, const db::DbError* e) {
        std::string o = std::to_string(row) + (e ? " refused [" : " stored");
        if (e) {
            for (std::int64_t code : e->codes())
                o += std::to_string(code) + " ";
            o += "] " + e->message().toStdString();
            if (alone) {
                o += " with " +
                     std::to_string(db::Query(c, "select count(*) from righe").firstInt()) +
                     " rows";
                const std::vector<int>* fields = nullptr;
                const std::vector<db::Value>* values = nullptr;
                if (*alone == Alone::Behind && sinkSeen->refusedValues(fields, values)) {
                    for (std::size_t k = 0; k < fields->size(); ++k)
                        if (querySeen->field((*fields)[k]).name() == "ID")
                            o += ", id " + std::to_string((*values)[k].asInt());
                } else if (*alone == Alone::Each) {
                    o += ", id " + std::to_string(querySeen->fieldByName("ID").asInt());
                }
            }
        }
        outcomes.push_back(o);
    };
    std::unique_ptr<db::RowSink> sink;
    if (alone == Alone::Behind) {
        sink = std::make_unique<db::PipelinedRowSink>(c, settled);
    } else if (groupRows) {
        db::GroupedRowSink::Limits limits = db::GroupedRowSink::defaultLimits;
        limits.contexts = *groupRows;
        sink = std::make_unique<db::GroupedRowSink>(c, settled, limits, background);
    } else {
        sink = std::make_unique<db::EachRowSink>(settled);
    }
    db::Query q(c, "select * from righe");
    sinkSeen = sink.get();
    querySeen = &q;
    // A transaction of the caller's own when a refusal counts the rows: a
    // batch's queries see only what it committed.
    if (alone)
        c.beginTransaction(db::TransactionOptions());
    else
        c.beginBatch();
    std::int64_t n = 0;
    for (const Input& in : rows) {
        q.append();
        q.fieldByName("ID").setInt(in.id);
        if (in.nome)
            q.fieldByName("NOME").setText(*in.nome);
        if (in.voto)
            q.fieldByName("VOTO").setInt(*in.voto);
        q.fieldByName("PREZZO").setValue(db::Value::fromScaled(in.id * 12345, 4));
        q.fieldByName("GIORNO").setValue(db::Value::fromDate(QDate(2020, 1, 1).addDays(in.id)));
        if (!in.nota.isEmpty())
            q.fieldByName("NOTA").setText(in.nota);
        sink->store(q, n++);
    }
    sink->finish();
    if (alone)
        c.commitTransaction();
    else
        c.endBatch();
    return outcomes;
}

std::vector<std::string> contentOf(db::Connection& c) {
    db::Query q(c, "select * from righe order by id");
    std::vector<std::string> rows;
    for (q.open(); !q.eof(); q.next()) {
        QStringList values;
        for (int i = 0; i < q.fieldCount(); ++i)
            values << (q.field(i).asValue().isNull() ? QStringLiteral("<null>")
                                                     : q.field(i).asText());
        rows.push_back(values.join(QLatin1Char('|')).toStdString());
    }
    return rows;
}

std::int64_t generatorOf(db::Connection& c) {
    return db::Query(c, "select gen_id(gen_righe, 0) from rdb$database").firstInt();
}

struct Case {
    const char* what;
    int groupRows;
    std::vector<Input> rows;
};

std::vector<Case> refusalCases() {
    return {
        {"refused first in its group",
         4,
         {good(1), good(2), good(3), good(4), DuplicateKey, good(5), good(6), good(7)}},
        {"refused in the middle", 4, {good(1), good(2), MissingName, TooLong, good(3), good(4)}},
        {"refused last", 4, {good(1), good(2), good(3), OutOfRange, good(4)}},
        {"a group of one at the end", 4, {good(1), good(2), good(3), good(4), good(5)}},
        {"groups of one only", 1, {good(1), TooLong, good(2)}},
        {"every row refused", 3, {TooLong, MissingName, OutOfRange}},
        {"a short group run in the full group's block, refused last",
         4,
         {alike(1), alike(2), alike(3), alike(4), alike(5), alike(6), DuplicateKey}},
        {"a short group run in the full group's block, refused first",
         4,
         {alike(1), alike(2), alike(3), alike(4), DuplicateKey, alike(5), alike(6), alike(7),
          alike(8), alike(9), alike(10)}},
        {"two groups of one shape refused, a stored one between",
         4,
         {alike(1),
          alike(2),
          alike(3),
          alike(4),
          alike(5),
          DuplicateKey,
          alike(6),
          alike(7),
          alike(8),
          alike(9),
          alike(10),
          alike(11),
          alike(12),
          {12, QStringLiteral("bis"), 1, {}},
          alike(13),
          alike(14)}},
        {"a text too wide for a group goes alone",
         4,
         {good(1),
          {2, QStringLiteral("lungo"), 1, QString(9000, QLatin1Char('x'))},
          good(3),
          DuplicateKey}},
    };
}

QString serverParams() {
    return QStringLiteral("DriverID=FB\r\nServer=%1\r\nDatabase=%2\r\nuser_name=%3\r\npassword=%4")
        .arg(qvtest::serverSetting("QV_TEST_FB_SERVER"),
             QDir(qvtest::serverSetting("QV_TEST_FB_DIR"))
                 .filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb")),
             qvtest::serverSetting("QV_TEST_FB_USER"),
             qvtest::serverSetting("QV_TEST_FB_PASSWORD"));
}

} // namespace

// Rows stored in groups through the server end as the embedded engine stores
// them one by one: the same rows, keys drawn by the trigger, the generator
// where it ends, and refusals with the database's own message, wherever the
// refused row sits in its group, and after a group's whole try failed.
TEST(RowSink, GroupsThroughTheServerStoreAndRefuseAsOneByOne) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    for (const Case& c : refusalCases()) {
        qvtest::TempFirebird embedded;
        const std::vector<Outcome> expected = storeAll(embedded.connection(), c.rows, std::nullopt);
        // Each group stored in its turn, or beside the building of the next.
        for (const bool background : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (background ? ", in the background" : ""));
            db::Connection server(serverParams());
            server.createDatabase();
            const std::vector<Outcome> got = storeAll(server, c.rows, c.groupRows, background);

            ASSERT_EQ(got.size(), c.rows.size());
            EXPECT_EQ(got, expected);
            EXPECT_EQ(contentOf(server), contentOf(embedded.connection()));
            EXPECT_EQ(generatorOf(server), generatorOf(embedded.connection()));
        }
    }
}

// Rows stored one by one behind the caller end as those stored at once: the
// same rows, keys and generator, the same refusals, each settled while the
// target holds just the rows before it, with the values it was handed.
TEST(RowSink, BehindTheCallerStoresAndRefusesAsAtOnce) {
    for (const Case& c : refusalCases()) {
        SCOPED_TRACE(c.what);
        qvtest::TempFirebird atOnce;
        const std::vector<Outcome> expected =
            storeAll(atOnce.connection(), c.rows, std::nullopt, false, Alone::Each);
        qvtest::TempFirebird behind;
        const std::vector<Outcome> got =
            storeAll(behind.connection(), c.rows, std::nullopt, false, Alone::Behind);

        ASSERT_EQ(got.size(), c.rows.size());
        EXPECT_EQ(got, expected);
        EXPECT_EQ(contentOf(behind.connection()), contentOf(atOnce.connection()));
        EXPECT_EQ(generatorOf(behind.connection()), generatorOf(atOnce.connection()));
    }
}
