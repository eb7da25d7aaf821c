#include "db/DbError.h"

#include <algorithm>
#include <array>

namespace db {

DbError::DbError(const QString& message, std::vector<std::int64_t> codes, QString sqlState)
    : std::runtime_error(message.toStdString()), message_(message), codes_(std::move(codes)),
      sqlState_(std::move(sqlState)) {}

bool DbError::hasCode(std::int64_t code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

const StatusEntry* DbError::entry(std::int64_t code) const {
    for (const StatusEntry& e : status_)
        if (e.code == code)
            return &e;
    return nullptr;
}

void DbError::setStatus(std::vector<StatusEntry> status, QString engineText) {
    status_ = std::move(status);
    engineText_ = std::move(engineText);
}

DbError DbError::withContext(const QString& context) const {
    DbError e(context + QStringLiteral(":\n") + message_, codes_, sqlState_);
    e.status_ = status_;
    e.engineText_ = engineText_;
    e.opening_ = opening_;
    return e;
}

bool DbError::isObjectNotFound() const {
    // 335544351 ("unsuccessful metadata update") heads many unrelated errors,
    // so it says nothing by itself; only the specific codes count.
    static constexpr std::array<std::int64_t, 8> notFound = {
        335544580, // table unknown
        336397206, // table does not exist
        336397207, // view does not exist
        336068822, // generator not found
        335544463, // generator not defined
        1051,      // MySQL: unknown table
        1146,      // MySQL: table doesn't exist
        1008,      // MySQL: can't drop database; it doesn't exist
    };
    return std::any_of(notFound.begin(), notFound.end(),
                       [this](std::int64_t c) { return hasCode(c); });
}

bool DbError::isCancelled() const {
    return hasCode(335544794); // operation was cancelled
}

bool DbError::isLostLink() const {
    for (const std::int64_t code : {
             335544721, // isc_network_error
             335544726, // isc_net_read_err
             335544727, // isc_net_write_err
             335544648, // isc_conn_lost
             335544741, // isc_lost_db_connection
             335544856, // isc_att_shutdown
             335544528, // isc_shutdown
         })
        if (hasCode(code))
            return true;
    return false;
}

} // namespace db
