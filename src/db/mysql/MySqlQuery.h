// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/ParamValues.h"
#include "db/Value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

typedef struct st_mysql_stmt MYSQL_STMT;

namespace db {

class MySqlConnection;

// One column of a MySQL result row, read only.
class MySqlField {
public:
    explicit MySqlField(QString name) : name_(std::move(name)) {}
    QString name() const { return name_; }
    const Value& asValue() const { return value_; }
    bool isNull() const { return value_.isNull(); }
    QString asText() const { return value_.asText(TextEncoding::Utf8); }
    std::int64_t asInt() const { return value_.asInt(); }
    Currency asCurrency() const { return value_.asCurrency(); }

private:
    friend class MySqlQuery;
    QString name_;
    Value value_;
};

// A query with ":name" parameters, sent as a prepared statement: values never
// become part of the SQL text. The result is kept by the client, so other
// statements may run on the connection while it is walked.
class MySqlQuery {
public:
    explicit MySqlQuery(MySqlConnection& connection, const QString& sql = {});
    ~MySqlQuery();
    MySqlQuery(const MySqlQuery&) = delete;
    MySqlQuery& operator=(const MySqlQuery&) = delete;

    void setSql(const QString& sql); // closes
    QString sql() const { return sql_; }
    QStringList paramNames() const;
    void setParam(const QString& name, const Value& value);
    void setParam(const QString& name, const QString& text) {
        setParam(name, Value::fromText(text, TextEncoding::Utf8));
    }

    // Connects the connection when needed; does nothing when open.
    void open();
    void close();
    bool isOpen() const { return open_; }
    bool eof() const { return eof_; }
    void next();
    void first();
    // Runs a text that returns no rows, with its parameters.
    void execSql();

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const MySqlField& field(int index) const;
    const MySqlField* findField(const QString& name) const;
    const MySqlField& fieldByName(const QString& name) const;

private:
    friend class MySqlConnection;
    MySqlConnection& conn() const;
    struct StmtCloser {
        void operator()(MYSQL_STMT* s) const;
    };
    struct Row;
    void execute(bool wantRows);
    void fetch();

    MySqlConnection* connection_;
    QString sql_;
    ParamValues params_;
    std::unique_ptr<MYSQL_STMT, StmtCloser> stmt_;
    std::unique_ptr<Row> row_;
    std::vector<MySqlField> fields_;
    bool open_ = false;
    bool eof_ = true;
};

} // namespace db
