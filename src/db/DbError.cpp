// SPDX-License-Identifier: Apache-2.0

#include "db/DbError.h"

#include <algorithm>

namespace db {

// The message is held both as std::string, for what(), and as QString, for message(). Status,
// engine text and opening facts stay empty until they are set.
DbError::DbError(const QString& message, std::vector<std::int64_t> codes, QString sqlState)
    : std::runtime_error(message.toStdString()), message_(message), codes_(std::move(codes)),
      sqlState_(std::move(sqlState)) {}

bool DbError::hasCode(std::int64_t code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

// Uses the kind's first code, so is(kind) is true for the result.
DbError DbError::ofKind(Fault kind, const QString& message) {
    return DbError(message, {faultCodes(kind).front()});
}

bool DbError::is(Fault kind) const {
    return std::any_of(codes_.begin(), codes_.end(),
                       [kind](std::int64_t c) { return isFault(c, kind); });
}

// The first matching entry in status order wins when several match.
const StatusEntry* DbError::entry(Fault kind) const {
    for (const StatusEntry& e : status_)
        if (isFault(e.code, kind))
            return &e;
    return nullptr;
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

// Copies every fact into a new error. Only the message gains the context, as "context:\n" then the
// message, while engineText() stays the engine's alone.
DbError DbError::withContext(const QString& context) const {
    DbError e(context + QStringLiteral(":\n") + message_, codes_, sqlState_);
    e.status_ = status_;
    e.engineText_ = engineText_;
    e.opening_ = opening_;
    return e;
}

bool DbError::isObjectNotFound() const {
    return is(Fault::ObjectMissing);
}

bool DbError::isCancelled() const {
    return is(Fault::Cancelled);
}

bool DbError::isLostLink() const {
    return is(Fault::LostLink);
}

} // namespace db
