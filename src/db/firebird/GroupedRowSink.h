// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/RowSink.h"
#include "db/firebird/FbMessage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace db {

class Connection;

// Stores rows through a server in groups: one EXECUTE BLOCK per group holds
// the INSERT or UPDATE of each row, each in a block of its own that catches
// the row's error, so that a refused row leaves the others stored and the
// group costs one round trip. A row refused in a group is stored alone once
// more, so that its refusal carries the database's own message and codes.
//
// Preparing a block costs the server far more than running it, so blocks are
// kept by the shapes of their rows: rows that differ only in their values
// share a shape, and a group shorter than a full one of a single shape runs
// in the full block already prepared, its missing rows skipped.
class GroupedRowSink : public RowSink {
public:
    struct Limits {
        // Of the 256 contexts the engine allows a request: an INSERT takes
        // one, an UPDATE two. Measured: blocks of more than about 128 rows
        // cost the server more to prepare than their round trips save.
        int contexts;
        int textBytes;    // of a block's text
        int messageBytes; // of a block's input message
    };
    static constexpr Limits defaultLimits{128, 1000000, 1000000};

    // background: each group runs on a thread of its own while the caller
    // reads and builds the next one; only for a caller that makes no other
    // use of the target's connection until finish().
    GroupedRowSink(Connection& connection, Settled settled, Limits limits = defaultLimits,
                   bool background = false);
    ~GroupedRowSink() override;

    void store(Query& target, std::int64_t row) override;
    void finish() override;
    bool settlesAtOnce() const override { return false; }
    bool refusedValues(const std::vector<int>*& fields,
                       const std::vector<Value>*& values) const override;

private:
    // A value's column, as a block declares its parameter.
    struct Column {
        ColumnType type = ColumnType::Other;
        int subType = 0;
        int scale = 0;
        unsigned length = 0;
    };
    // A row's statement and its parameters' declarations.
    struct Shape {
        QString table; // for messages
        QString sql;   // "?" markers
        std::vector<Column> columns;
        QStringList declarations; // empty when a parameter has no declaration
        int contexts = 1;
        int textBytes = 0;
        int messageBytes = 0;
        int capacity = 0;        // rows of this shape in a full block; 0: none goes in a block
        std::vector<int> fields; // of an insert: the query's fields it sets, in order
        bool insert = false;
    };
    struct Row {
        std::int64_t number = 0;
        int shape = 0;
        std::vector<Value> values;
    };
    using Cache = std::deque<std::pair<QByteArray, FbStatement>>; // the last used first
    // A group on its way: its block, and what the block answered.
    struct Group {
        std::vector<Row> rows;
        std::vector<int> shapes; // of the block's rows, its missing ones included
        QByteArray key;
        QString sql; // the block's text, when it is not prepared yet
        std::vector<Value> values;
        QByteArray flags; // '0' stored, '1' refused, per row
        std::vector<std::int64_t> generatorsAfter;
        bool tried = true; // the rows went through the block
        bool drew = false; // some try in the group drew from a generator
        // A fault of the run, not of a row (a cancel, a broken link): the
        // group's rows are never tried again alone.
        std::optional<DbError> fault;
    };

    int shapeOf(const std::string& key, const std::function<Shape()>& make);
    void measure(Shape& shape) const;
    QString declaration(const Column& c) const;
    // False when one of the row's values does not fit its declaration.
    bool fits(const Row& row) const;
    void hold(Row row);
    void flush();
    void storeGroup(std::vector<Row>& rows);
    // Runs the group's block; touches nothing of the sink but the block
    // cache and the generators' names, so that it can run beside the caller.
    void runBlock(Group& group);
    // Settles the group's rows, storing the refused ones alone.
    void settleGroup(Group& group);
    void waitForRunning();
    // The block of this key is among those kept prepared.
    bool isPrepared(const QByteArray& key) const;
    QString blockSql(const std::vector<int>& shapes) const;
    // True when the row was stored; a refusal is settled in it.
    bool storeAlone(const Row& row);
    // Steps each generator that went past `to` back to it.
    void giveBack(const std::vector<std::int64_t>& to);
    std::vector<std::int64_t> generatorValues();
    // The target's own generators, quoted.
    const QStringList& generators();
    const FbStatement& prepared(Cache& cache, Firebird::ITransaction* tx, const QByteArray& key,
                                const std::function<QString()>& sql, std::size_t kept);

    Connection& connection_;
    Settled settled_;
    const Row* settling_ = nullptr; // the row being settled as refused
    Limits limits_;
    unsigned bytesPerChar_ = 1;
    std::vector<Shape> shapes_;
    std::unordered_map<std::string, int> shapeIds_;
    QString insertTable_;   // of the last insert, and
    std::string insertKey_; // how its shapes' keys begin
    std::vector<Row> held_;
    int heldText_ = 0;
    int heldMessage_ = 0;
    int heldContexts_ = 0;
    Cache blocks_;
    Cache singles_;
    QStringList generators_; // quoted
    bool generatorsKnown_ = false;
    bool background_ = false;
    std::unique_ptr<Group> running_;
    std::future<void> runner_;
};

} // namespace db
