#pragma once

#include "db/FbMessage.h"
#include "db/RowSink.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <utility>
#include <vector>

namespace db {

class Connection;

// Stores rows through a server in groups: one EXECUTE BLOCK per group holds
// the INSERT or UPDATE of each row, each in a block of its own that catches
// the row's error, so that a refused row leaves the others stored and the
// group costs one round trip. A row refused in a group is stored alone once more, so that
// its refusal carries the database's own message and codes. The prepared
// blocks are kept by their text: groups of the same shape share one.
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

    GroupedRowSink(Connection& connection, Settled settled, Limits limits = defaultLimits);
    ~GroupedRowSink() override;

    void store(Query& target, std::int64_t row) override;
    void finish() override;
    bool settlesAtOnce() const override { return false; }

private:
    // A value's column, as a block declares its parameter.
    struct Column {
        int sqlType = 0;
        int subType = 0;
        int scale = 0;
        unsigned length = 0;
    };
    struct Row {
        std::int64_t number = 0;
        QString table; // for messages
        QString sql;   // the row's own statement, "?" markers
        std::vector<Column> columns;
        std::vector<Value> values;
        int textBytes = 0;
        int messageBytes = 0;
        int contexts = 1;
    };

    // What the row adds to a block's parameters and text; false when it
    // cannot go in a block at all.
    bool measure(Row& row) const;
    QString declaration(const Column& c, const Value& v) const;
    void hold(Row row);
    void flush();
    void storeGroup(std::vector<Row>& rows);
    // True when the row was stored; a refusal is settled in it.
    bool storeAlone(const Row& row);
    // Steps each generator that went past `to` back to it.
    void giveBack(const std::vector<std::int64_t>& to);
    std::vector<std::int64_t> generatorValues();
    // The target's own generators, quoted.
    const QStringList& generators();
    // The row's statement with its markers named p<n> from p on, adding
    // their declarations and values.
    QString withMarkers(const Row& row, std::size_t& p, QString& declarations,
                        std::vector<Value>& values) const;
    const FbStatement& prepared(std::deque<std::pair<QString, FbStatement>>& cache,
                                Firebird::ITransaction* tx, const QString& sql, std::size_t kept);

    Connection& connection_;
    Settled settled_;
    Limits limits_;
    unsigned bytesPerChar_ = 1;
    std::vector<Row> held_;
    int heldText_ = 0;
    int heldMessage_ = 0;
    int heldContexts_ = 0;
    std::deque<std::pair<QString, FbStatement>> blocks_; // the last used first
    std::deque<std::pair<QString, FbStatement>> singles_;
    QStringList generators_; // quoted
    bool generatorsKnown_ = false;
};

} // namespace db
