// SPDX-License-Identifier: Apache-2.0

#include "db/mysql/MySqlConnection.h"

#include "db/DbError.h"
#include "db/mysql/MySqlQuery.h"

#include <QCoreApplication>
#include <mysql.h>

namespace db {

// Reads the code, message and SQLSTATE of the handle's last call, so it must run before any other
// call on that handle; a non-empty context goes above the client's message on its own line.
DbError mysqlError(MYSQL* mysql, const QString& context) {
    const unsigned code = mysql_errno(mysql);
    QString message = QString::fromUtf8(mysql_error(mysql));
    if (!context.isEmpty())
        message = context + QStringLiteral(":\n") + message;
    return DbError(message, {static_cast<std::int64_t>(code)},
                   QString::fromLatin1(mysql_sqlstate(mysql)));
}

// Deleter of mysql_, so resetting or destroying the pointer closes the link.
void MySqlConnection::Closer::operator()(MYSQL* m) const {
    mysql_close(m);
}

MySqlConnection::MySqlConnection() = default;

MySqlConnection::MySqlConnection(const QString& paramsText) {
    setParams(paramsText);
}

// Closes every registered query first, then clears their back pointers, so a query that outlives
// this object throws from conn() instead of reaching a freed connection.
MySqlConnection::~MySqlConnection() {
    disconnect();
    for (MySqlQuery* q : queries_)
        q->connection_ = nullptr;
}

void MySqlConnection::setParams(const QString& text) {
    paramsText_ = text;
    params_ = ConnectionParams::parse(text);
}

QString MySqlConnection::params() const {
    return paramsText_;
}

QString MySqlConnection::param(const QString& key) const {
    return params_.value(key);
}

// Rebuilds paramsText_ from the parsed values so that params() returns the change.
void MySqlConnection::setParam(const QString& key, const QString& value) {
    params_.set(key, value);
    paramsText_ = params_.toText();
}

// The new handle stays in a local unique_ptr until mysql_real_connect succeeds; on any throw its
// deleter closes it and mysql_ stays empty, so connected() remains false.
void MySqlConnection::connect() {
    if (mysql_)
        return;
    const QString driver = params_.value(QStringLiteral("DriverID")).trimmed();
    if (driver.isEmpty())
        throw DbError(QCoreApplication::translate(
            "MySqlConnection", "Cannot connect: the connection parameters name no driver "
                               "(DriverID)"));
    // The driver name is matched without regard to case, so "mysql" passes; any other name throws
    // before a handle exists.
    if (driver.compare(QLatin1String("MySQL"), Qt::CaseInsensitive) != 0)
        throw DbError(
            QCoreApplication::translate("MySqlConnection",
                                        "Cannot connect: driver \"%1\" is not available on this "
                                        "connection (DriverID=MySQL expected)")
                .arg(driver));
    std::unique_ptr<MYSQL, Closer> m(mysql_init(nullptr));
    if (!m)
        throw DbError(
            QCoreApplication::translate("MySqlConnection", "Cannot connect: out of memory"));
    QByteArray charSet = params_.value(QStringLiteral("CharacterSet")).trimmed().toLatin1();
    // With no CharacterSet given the link uses utf8mb4, which matches the UTF-8 conversion of
    // every text sent through this class.
    if (charSet.isEmpty())
        charSet = "utf8mb4";
    mysql_options(m.get(), MYSQL_SET_CHARSET_NAME, charSet.constData());
    const QByteArray host = params_.host().toUtf8();
    const QByteArray user = params_.value(QStringLiteral("user_name")).toUtf8();
    const QByteArray password = params_.value(QStringLiteral("password")).toUtf8();
    const QByteArray database = params_.value(QStringLiteral("Database")).trimmed().toUtf8();
    const int port = params_.port();
    // An empty host or database is passed as null so the client library applies its own default; a
    // port of 0 likewise leaves the choice to the library.
    if (!mysql_real_connect(m.get(), host.isEmpty() ? nullptr : host.constData(), user.constData(),
                            password.constData(),
                            database.isEmpty() ? nullptr : database.constData(),
                            static_cast<unsigned>(port), nullptr, 0)) {
        // Names the server in the message: host "db1" with port 3307 gives "db1:3307", and no host
        // reads as "localhost".
        QString where = host.isEmpty() ? QStringLiteral("localhost") : QString::fromUtf8(host);
        if (port > 0)
            where += QLatin1Char(':') + QString::number(port);
        throw mysqlError(m.get(),
                         QCoreApplication::translate("MySqlConnection",
                                                     "Cannot connect to the MySQL server \"%1\"")
                             .arg(where));
    }
    mysql_ = std::move(m);
}

// Queries are closed before the handle goes, since their statements belong to it.
void MySqlConnection::disconnect() {
    for (MySqlQuery* q : queries_)
        q->close();
    mysql_.reset();
}

bool MySqlConnection::connected() const {
    return mysql_ != nullptr;
}

// Always drops the current link, even a working one, and opens a new one with the current
// parameters.
void MySqlConnection::reconnect() {
    disconnect();
    connect();
}

MYSQL* MySqlConnection::handle() {
    if (!mysql_)
        throw DbError(
            QCoreApplication::translate("MySqlConnection", "The MySQL database is not connected"));
    return mysql_.get();
}

// Sends the text as it is, with no ":name" handling; handle() throws first when there is no link.
void MySqlConnection::execute(const QString& sql, bool ignoreObjectNotFound) {
    MYSQL* m = handle();
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(m, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
        DbError error =
            mysqlError(m, QCoreApplication::translate("MySqlConnection", "Cannot run \"%1\"")
                              .arg(sql.simplified()));
        // Only an error that isObjectNotFound accepts is swallowed under the flag; any other error
        // is thrown with the statement text as its context.
        if (ignoreObjectNotFound && error.isObjectNotFound())
            return;
        throw error;
    }
    // A statement that returns rows anyway: drop them so the link stays usable.
    if (MYSQL_RES* result = mysql_store_result(m))
        mysql_free_result(result);
}

// Example: a`b becomes `a``b`, which the server reads back as the name a`b.
QString MySqlConnection::quoteIdentifier(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + inner + QLatin1Char('`');
}

} // namespace db
