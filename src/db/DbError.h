// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/EngineFault.h"
#include "db/OpeningFacts.h"
#include "db/StatusEntry.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace db {

// The one error the data-access layer raises. It keeps the server's own text
// and codes so that callers can show them, and the facts behind them (the
// status vector's arguments, what was being opened) so that callers can
// tell what happened without reading the text.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, std::vector<std::int64_t> codes = {},
                     QString sqlState = {});
    // An error of our own that callers take as the engine's of that kind.
    static DbError ofKind(Fault kind, const QString& message);

    QString message() const { return message_; }
    const std::vector<std::int64_t>& codes() const { return codes_; }
    QString sqlState() const { return sqlState_; }
    bool hasCode(std::int64_t code) const;
    bool is(Fault kind) const;
    // The engine's status vector, code by code with its arguments; empty for
    // an error of our own.
    const std::vector<StatusEntry>& status() const { return status_; }
    // The first entry with the code, or null.
    const StatusEntry* entry(std::int64_t code) const;
    const StatusEntry* entry(Fault kind) const;
    // The engine's own text alone, without what we were doing; empty for an
    // error of our own.
    QString engineText() const { return engineText_; }
    void setStatus(std::vector<StatusEntry> status, QString engineText);
    // Set when an attachment or a creation failed.
    const std::optional<OpeningFacts>& opening() const { return opening_; }
    std::optional<OpeningFacts>& opening() { return opening_; }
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
    std::vector<StatusEntry> status_;
    QString engineText_;
    std::optional<OpeningFacts> opening_;
};

} // namespace db
