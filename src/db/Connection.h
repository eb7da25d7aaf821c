// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/ConnectionParams.h"
#include "db/OpeningFacts.h"
#include "db/TransactionOptions.h"
#include "db/Value.h"

#include <QString>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace db {

class FbSession;
class Query;

// A Firebird connection configured by the connection-parameter text
// (DriverID=FB; no Server means the embedded engine). Every statement and
// stored row is committed at once, unless a batch groups them.
class Connection {
public:
    Connection();
    explicit Connection(const QString& paramsText);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Replaces the whole parameter text; a live link stays as it is until
    // the next connect.
    void setParams(const QString& text);
    QString params() const;
    QString param(const QString& key) const;

    // Facts a failed opening carries (DbError::opening()) beside the file and
    // host: which side of the run this is and where its password came from.
    void setOrigin(DatabaseRole role, LoginOrigin login);

    // Does nothing when already connected. Disconnecting closes every query
    // on the connection.
    void connect();
    // Creates the database the parameters name and connects to it.
    // defaultCharSet is the database's own character set (empty: NONE).
    void createDatabase(const QString& defaultCharSet = {});
    void disconnect();
    bool connected() const;
    void reconnect();

    // Runs a statement that returns no rows and commits it, connecting first
    // when needed (as opening a query does). With the flag, an
    // error that only says an object does not exist counts as success.
    void execute(const QString& sql, bool ignoreObjectNotFound = false);

    // Groups stored rows and statements in one transaction until
    // commitBatch/endBatch. Firebird undoes a refused statement by itself, so
    // the batch stays usable after one. Queries read committed data only, so
    // they see the batch's rows once it commits.
    void beginBatch();
    void commitBatch(); // commits and carries on in a new batch transaction
    void endBatch();    // commits and goes back to committing every statement
    bool inBatch() const;

    // Holds one transaction for every query, stored row and statement on
    // the connection until commitTransaction or rollbackTransaction: queries
    // see its own uncommitted rows. A refused statement is undone alone and
    // the transaction goes on. Ending it closes every query first.
    void beginTransaction(const TransactionOptions& options);
    void commitTransaction();
    void rollbackTransaction() noexcept;
    bool inTransaction() const;

    TextEncoding textEncoding() const;

    // From any thread: makes the statement now running on this connection
    // fail with the engine's "operation was cancelled" (a DbError for which
    // isCancelled() holds). Returns at once, also when the server does not
    // answer. Does nothing when not connected.
    void cancelOperation();
    // Drops a cancel that found nothing running, so that it does not hit
    // the next statement; call it on the connection's own thread.
    void clearCancel();

    // The database's own generators (not the system's), by name in order.
    // Read once per held transaction: what it sees of them cannot change
    // within it, and through a server each read is a round trip.
    QStringList userGenerators();

    // For queries on this connection; throws when not connected.
    FbSession& session();

private:
    friend class Query;
    void checkParams() const;
    std::unique_ptr<FbSession> openSession(bool create, const QString& defaultCharSet);
    void closeQueries() noexcept;
    std::vector<Query*> queries_;
    ConnectionParams params_;
    QString paramsText_;
    DatabaseRole role_ = DatabaseRole::Unknown;
    LoginOrigin login_;
    std::unique_ptr<FbSession> session_;
    // Guards session_ against a cancel from another thread while it changes.
    mutable std::mutex sessionMutex_;
};

// Commits the connection's batch when it leaves scope, also on an error,
// so that what was stored before the error stays stored.
class BatchGuard {
public:
    explicit BatchGuard(Connection& connection);
    // Throws a failing commit unless another error is already leaving.
    ~BatchGuard() noexcept(false);
    BatchGuard(const BatchGuard&) = delete;
    BatchGuard& operator=(const BatchGuard&) = delete;
    void commit() { connection_.commitBatch(); }

private:
    Connection& connection_;
    int unwinding_;
};

} // namespace db
