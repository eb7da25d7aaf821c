// SPDX-License-Identifier: Apache-2.0

#include "db/Connection.h"

#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"
#include "db/firebird/FbMessage.h"
#include "db/firebird/FbSession.h"
#include <QCoreApplication>

namespace db {

Connection::Connection() = default;

Connection::Connection(const QString& paramsText) {
    setParams(paramsText);
}

// Closes the session first, then detaches every still-registered query so that none reaches back
// into a destroyed connection.
Connection::~Connection() {
    disconnect();
    for (Query* q : queries_)
        q->connection_ = nullptr;
}

// The text is kept verbatim for params(); lookups go through the parsed copy.
void Connection::setParams(const QString& text) {
    paramsText_ = text;
    params_ = ConnectionParams::parse(text);
}

QString Connection::params() const {
    return paramsText_;
}

QString Connection::param(const QString& key) const {
    return params_.value(key);
}

// Checked in order before any engine call: a DriverID, that it is FB in any letter case, then a
// Database; each refusal is a DbError.
void Connection::checkParams() const {
    const QString driver = params_.value(QStringLiteral("DriverID")).trimmed();
    if (driver.isEmpty())
        throw DbError(QCoreApplication::translate(
            "Connection", "Cannot connect: the connection parameters name no driver "
                          "(DriverID)"));
    if (driver.compare(QLatin1String("FB"), Qt::CaseInsensitive) != 0)
        throw DbError(QCoreApplication::translate(
                          "Connection", "Cannot connect: driver \"%1\" is not available on this "
                                        "connection (DriverID=FB expected)")
                          .arg(driver));
    if (params_.value(QStringLiteral("Database")).trimmed().isEmpty())
        throw DbError(QCoreApplication::translate(
            "Connection", "Cannot connect: the connection parameters name no database "
                          "(Database)"));
}

void Connection::setOrigin(DatabaseRole role, LoginOrigin login) {
    role_ = role;
    login_ = std::move(login);
}

// Only a Source opened, not created, gets the smaller page cache; creating a database or any other
// role passes 0 to FbSession.
std::unique_ptr<FbSession> Connection::openSession(bool create, const QString& defaultCharSet) {
    checkParams();
    try {
        // A source is read once, front to back: the engine's usual cache of
        // 2,048 pages would only hold pages that are not read again.
        constexpr int SourcePageBuffers = 256;
        return std::make_unique<FbSession>(
            params_, create, defaultCharSet,
            role_ == DatabaseRole::Source && !create ? SourcePageBuffers : 0);
    } catch (DbError& e) {
        // The opening error gains the role and the login origin and is rethrown as the same
        // object, so its type and other facts are kept.
        if (e.opening()) {
            e.opening()->role = role_;
            e.opening()->login = login_;
        }
        throw;
    }
}

void Connection::connect() {
    if (session_)
        return;
    // Opened before taking the lock, so a cancel from another thread is blocked only for the
    // pointer swap, not for the whole opening.
    auto session = openSession(false, QString());
    const std::lock_guard lock(sessionMutex_);
    session_ = std::move(session);
}

void Connection::createDatabase(const QString& defaultCharSet) {
    disconnect();
    auto session = openSession(true, defaultCharSet);
    const std::lock_guard lock(sessionMutex_);
    session_ = std::move(session);
}

// Queries drop their statements while the session still exists; the session is moved out under the
// lock and destroyed after the lock is released, when closing leaves scope.
void Connection::disconnect() {
    for (Query* q : queries_)
        q->release();
    std::unique_ptr<FbSession> closing;
    {
        const std::lock_guard lock(sessionMutex_);
        closing = std::move(session_);
    }
}

bool Connection::connected() const {
    return session_ != nullptr;
}

void Connection::reconnect() {
    disconnect();
    connect();
}

FbSession& Connection::session() {
    if (!session_)
        throw DbError(QCoreApplication::translate("Connection", "The database is not connected"));
    return *session_;
}

QStringList Connection::userGenerators() {
    connect();
    // The session offers a slot for the list or null; a filled slot is returned as is, otherwise
    // the catalogue is read and, given a slot, stored there.
    std::optional<QStringList>* known = session().heldGenerators();
    if (known && *known)
        return **known;
    QStringList names;
    Query q(*this, QStringLiteral("select %1 from rdb$generators where "
                                  "coalesce(rdb$system_flag, 0) = 0 order by 1")
                       .arg(storedNameSql(QStringLiteral("rdb$generator_name"))));
    for (q.open(); !q.eof(); q.next())
        names << storedName(q.field(0));
    if (known)
        *known = names;
    return names;
}

// Before connecting the encoding reads as Windows1252.
TextEncoding Connection::textEncoding() const {
    return session_ ? session_->encoding() : TextEncoding::Windows1252;
}

void Connection::cancelOperation() {
    // The lock keeps disconnect from destroying the session in the middle of the cancel.
    const std::lock_guard lock(sessionMutex_);
    if (session_)
        session_->cancelRunning();
}

void Connection::clearCancel() {
    const std::lock_guard lock(sessionMutex_);
    if (session_)
        session_->clearCancel();
}

void Connection::execute(const QString& sql, bool ignoreObjectNotFound) {
    connect();
    FbSession& s = session();
    try {
        s.write([&](Firebird::ITransaction* tx) {
            const FbStatement statement = FbStatement::prepare(s, tx, sql);
            executeStatement(s, tx, statement, {});
        });
    } catch (const DbError& e) {
        // Only with the flag and only for an object-not-found error; anything else is rethrown
        // with the statement, whitespace collapsed to one line, as context.
        if (ignoreObjectNotFound && e.isObjectNotFound())
            return;
        throw e.withContext(
            QCoreApplication::translate("Connection", "Cannot run \"%1\"").arg(sql.simplified()));
    }
}

void Connection::beginBatch() {
    session().beginBatch();
}

// Without a session there is no batch to commit, so this does nothing.
void Connection::commitBatch() {
    if (session_)
        session_->commitBatch();
}

void Connection::endBatch() {
    if (session_)
        session_->endBatch();
}

bool Connection::inBatch() const {
    return session_ && session_->inBatch();
}

// Errors from closing are swallowed so that starting or ending a transaction goes ahead.
void Connection::closeQueries() noexcept {
    for (Query* q : queries_) {
        try {
            q->close();
        } catch (...) {
        }
    }
}

void Connection::beginTransaction(const TransactionOptions& options) {
    connect();
    // Cursors of the read transaction would not see the held one's rows.
    closeQueries();
    session().beginHeld(options);
}

void Connection::commitTransaction() {
    // Committing without a session is an error, while rollbackTransaction below just returns.
    if (!session_)
        throw DbError(QCoreApplication::translate("Connection", "The database is not connected"));
    closeQueries();
    session_->commitHeld();
}

void Connection::rollbackTransaction() noexcept {
    if (!session_)
        return;
    closeQueries();
    session_->rollbackHeld();
}

bool Connection::inTransaction() const {
    return session_ && session_->holding();
}

// Counts the exceptions in flight at construction, so the destructor can tell a normal exit from
// unwinding even inside a catch handler.
BatchGuard::BatchGuard(Connection& connection)
    : connection_(connection), unwinding_(std::uncaught_exceptions()) {
    connection_.beginBatch();
}

BatchGuard::~BatchGuard() noexcept(false) {
    // Same count: leaving normally, so a failing endBatch throws out of the destructor.
    if (std::uncaught_exceptions() == unwinding_) {
        connection_.endBatch();
        return;
    }
    try {
        connection_.endBatch();
    } catch (...) {
        // A failing commit here cannot be reported without hiding the error
        // that is already leaving; the rows of the last group are lost then.
    }
}

} // namespace db
