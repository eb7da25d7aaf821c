// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Field.h"
#include "db/ParamValues.h"
#include "db/Value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class Connection;
struct QueryCursor;
struct RowWriter;

// A dataset over one SQL text on a connection. It holds one row at a time,
// so reading a table of any size takes the same memory. A query and its
// fields belong to one thread at a time; only the connection's cancel may
// come from another.
class Query {
public:
    enum class State { Inactive, Browse, Insert, Edit };

    explicit Query(Connection& connection, const QString& sql = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Connection& connection() const { return conn(); }

    // Setting the text closes the query.
    void setSql(const QString& sql);
    QString sql() const { return sql_; }
    QStringList paramNames() const;
    // Names are matched without regard to case; an unknown name raises DbError.
    void setParam(const QString& name, const Value& value);
    void setParam(const QString& name, std::int64_t value) {
        setParam(name, Value::fromInt(value));
    }
    Value param(const QString& name) const;

    // From the next open, rows are read on a thread of their own, a few
    // hundred at most ahead of the caller, so that the database reads while
    // the caller works on the current row. The rows come as they would
    // otherwise, and a read's error at the row where it happened. Calls on
    // the connection from the caller's thread meanwhile are allowed: the
    // engine, or the client library for a server, takes one at a time.
    void setReadAhead(bool on) { readAhead_ = on; }

    // Does nothing when already open.
    void open();
    // Opens the query to append rows only: prepared and described, no row
    // read. Through a server it spares the round trips of running it.
    void openForAppend();
    void close();
    bool isOpen() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool eof() const { return eof_; }
    void next();
    // Firebird cursors run forwards only: going back runs the query again.
    void first();
    // Runs a text that returns no rows, with its parameters, and commits it.
    void execSql();
    // First column of the first row as an integer (0 for null or no row).
    std::int64_t firstInt();

    // A Field& stays valid, and follows the current row, for as long as the
    // query keeps its text and each open describes the same columns; setSql()
    // or an open whose columns differ makes new fields, and the old
    // references dangle. close() keeps the fields, emptied.
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int index);
    Field* findField(const QString& name);
    Field& fieldByName(const QString& name);

    // Runs on append before any value is set; gives a new row its defaults.
    std::function<void(Query&)> onNewRecord;

    // Starts a new row on the query's table (opens the query if needed).
    void append();
    // Edits the current row; with no current row it starts a new one.
    void edit();
    // Stores the new row (INSERT of the assigned columns only) or the edited
    // row (UPDATE by primary key) and commits, unless a batch or a held
    // transaction is running.
    void post();
    void cancel();
    QString tableName() const;

    // The edited row as the statement that post() would run ("?" markers),
    // with its values and their columns; no text when nothing changed. For
    // writers that store rows their own way.
    struct PendingWrite {
        QString sql;
        std::vector<Value> values;
        std::vector<ColumnInfo> columns;
    };
    PendingWrite pendingUpdate();
    // The statement that inserts a row setting these fields ("?" markers, in
    // this order) into the query's table.
    QString insertSql(const std::vector<int>& fields) const;
    // The row being appended, handed over to be stored elsewhere: its
    // assigned values moved into values, their field numbers into fields;
    // the query is left browsing. Nothing is sent to the database.
    void takeInserted(std::vector<Value>& values, std::vector<int>& fields);
    // The row being appended or edited counts as stored, as after post().
    void markStored();

private:
    void open(bool readRows);
    friend class Field;
    friend class Connection;
    Connection& conn() const;
    // Lets go of everything that lives in the connection's session.
    void release();
    Value convertForColumn(const ColumnInfo& column, const Value& v) const;
    void fetchRow();
    void postInsert();
    void postUpdate();
    QStringList primaryKey();

    Connection* connection_;
    QString sql_;
    ParamValues params_;
    State state_ = State::Inactive;
    bool eof_ = true;
    std::vector<Field> fields_;
    std::unique_ptr<QueryCursor> cursor_;
    std::unique_ptr<RowWriter> writer_;
    QString table_;
    QString keyTable_; // primaryKey() of this table is known
    QStringList keyColumns_;
    bool readAhead_ = false;
};

} // namespace db
