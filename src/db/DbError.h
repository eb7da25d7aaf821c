#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace db {

// The one error the data-access layer raises. It keeps the server's own text
// and codes so that callers can show them and classify them.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, std::vector<std::int64_t> codes = {},
                     QString sqlState = {});

    QString message() const { return message_; }
    const std::vector<std::int64_t>& codes() const { return codes_; }
    QString sqlState() const { return sqlState_; }
    bool hasCode(std::int64_t code) const;
    // The same error, its text led by what was being done.
    DbError withContext(const QString& context) const;
    // A table, view, generator or similar object that the statement names
    // does not exist (Firebird or MySQL codes).
    bool isObjectNotFound() const;
    // The engine cancelled the statement at our request.
    bool isCancelled() const;
    // The link to the database broke or was shut down: the server may have
    // done what was asked, or not.
    bool isLostLink() const;

private:
    QString message_;
    std::vector<std::int64_t> codes_;
    QString sqlState_;
};

} // namespace db
