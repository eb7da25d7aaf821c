// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QList>

#include <cstdint>

namespace Firebird {
class ITransaction;
}

namespace db {

class Connection;
class FbSession;

// What the engine tells of the transactions running in a database, the one
// fact two attachments of one database share whatever their file names: a
// transaction one of them starts is listed by the other while it runs.

// A read-only snapshot transaction of its own on a connected connection,
// apart from any the connection holds, running until end() or the object's
// end. The connection must outlive it.
class OpenTransaction {
public:
    explicit OpenTransaction(Connection& connection);
    ~OpenTransaction();
    OpenTransaction(const OpenTransaction&) = delete;
    OpenTransaction& operator=(const OpenTransaction&) = delete;

    std::int64_t number() const { return number_; }
    void end();

private:
    FbSession& session_;
    Firebird::ITransaction* transaction_ = nullptr;
    std::int64_t number_ = 0;
};

// The numbers of the transactions running now in the connection's database.
// A read-only database lists none: its transactions leave no trace.
QList<std::int64_t> ActiveTransactions(Connection& connection);

bool IsReadOnlyDatabase(Connection& connection);

} // namespace db
