// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/ConnectionParams.h"
#include "db/DbError.h"
#include "db/Value.h"

#include <QString>
#include <memory>
#include <vector>

typedef struct st_mysql MYSQL;

namespace db {

class MySqlQuery;

// A MySQL or MariaDB connection configured by the connection-parameter text
// (DriverID=MySQL, Server, Port, Database, user_name, password; Database may
// be left out). Statements commit at once (the server's autocommit).
class MySqlConnection {
public:
    MySqlConnection();
    explicit MySqlConnection(const QString& paramsText);
    ~MySqlConnection();
    MySqlConnection(const MySqlConnection&) = delete;
    MySqlConnection& operator=(const MySqlConnection&) = delete;

    void setParams(const QString& text);
    QString params() const;
    QString param(const QString& key) const;
    void setParam(const QString& key, const QString& value);

    void connect(); // does nothing when connected
    void disconnect();
    bool connected() const;
    void reconnect();

    // Runs a statement that returns no rows. With the flag, an error that says
    // only that the object does not exist counts as success.
    void execute(const QString& sql, bool ignoreObjectNotFound = false);

    // `name` with inner backticks doubled.
    static QString quoteIdentifier(const QString& name);

    MYSQL* handle(); // throws when not connected

private:
    friend class MySqlQuery;
    struct Closer {
        void operator()(MYSQL* m) const;
    };
    QString paramsText_;
    ConnectionParams params_;
    std::unique_ptr<MYSQL, Closer> mysql_;
    std::vector<MySqlQuery*> queries_;
};

// The error of the last call on a MySQL handle.
DbError mysqlError(MYSQL* mysql, const QString& context);

} // namespace db
