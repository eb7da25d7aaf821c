// SPDX-License-Identifier: Apache-2.0

#include "db/ActiveTransactions.h"

#include "db/Connection.h"
#include "db/firebird/FbApi.h"
#include "db/firebird/FbSession.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

using namespace Firebird;

namespace db {

namespace {

// The engine's little-endian integer of an info item; the ones asked here
// are never negative, and a transaction number may use the top bit.
std::int64_t infoInteger(const unsigned char* data, unsigned length) {
    // Walks the bytes from the last to the first, so the first byte ends up lowest: the bytes
    // 0x34, 0x12 give 0x1234. Only the first eight bytes count, and the cast back to signed keeps
    // a top bit as a negative number.
    std::uint64_t value = 0;
    for (unsigned i = std::min(length, 8u); i > 0; --i)
        value = value << 8 | data[i - 1];
    return static_cast<std::int64_t>(value);
}

// Each item of an info answer with its integer value, until its end; an
// answer that did not fit is asked again in a larger buffer.
template <typename Ask>
QList<std::pair<unsigned char, std::int64_t>> infoItems(Ask ask, const QString& context) {
    // The buffer tried grows 1024, 8192, 65536, 524288, 4194304; the next, 33554432, is past the
    // bound, so the loop ends and the error below is raised.
    for (std::size_t size = 1024; size <= 16 * 1024 * 1024; size *= 8) {
        std::vector<unsigned char> buffer(size);
        fb::Status st;
        ask(st, static_cast<unsigned>(buffer.size()), buffer.data());
        st.check(context);
        QList<std::pair<unsigned char, std::int64_t>> items;
        bool truncated = false;
        // Each item is a tag byte, a two-byte little-endian length and that many value bytes.
        // Reading stops at isc_info_end, or when fewer than three bytes remain for a header.
        for (std::size_t at = 0; at + 3 <= buffer.size() && buffer[at] != isc_info_end;) {
            const unsigned char item = buffer[at];
            const unsigned length = buffer[at + 1] | buffer[at + 2] << 8;
            // A truncation tag, or a length that runs past the buffer, means the answer was cut,
            // so the whole request is asked again in the next, larger buffer.
            if (item == isc_info_truncated || at + 3 + length > buffer.size()) {
                truncated = true;
                break;
            }
            items.append({item, infoInteger(&buffer[at + 3], length)});
            at += 3 + length;
        }
        if (!truncated)
            return items;
    }
    throw DbError(context + QCoreApplication::translate("ActiveTransactions",
                                                        ": the answer does not fit in 16 MB"));
}

QList<std::pair<unsigned char, std::int64_t>> databaseInfo(Connection& connection,
                                                           unsigned char item) {
    // The session's attachment is only used once connect() has run.
    connection.connect();
    IAttachment* attachment = connection.session().attachment();
    const unsigned char items[] = {item, isc_info_end};
    return infoItems(
        [&](fb::Status& st, unsigned size, unsigned char* buffer) {
            attachment->getInfo(st.get(), sizeof items, items, size, buffer);
        },
        QCoreApplication::translate("ActiveTransactions", "Cannot read the state of \"%1\"")
            .arg(connection.session().databaseName()));
}

} // namespace

OpenTransaction::OpenTransaction(Connection& connection) : session_(connection.session()) {
    TransactionOptions options;
    options.readOnly = true;
    options.snapshot = true; // a read-committed read-only one is never listed as running
    options.noAutoUndo = false;
    transaction_ = session_.startTransaction(options);
    const unsigned char items[] = {isc_info_tra_id, isc_info_end};
    // A constructor that throws never reaches its destructor, so the transaction just started is
    // rolled back here before the error goes on.
    try {
        // number_ takes the value of each isc_info_tra_id item; without one it keeps whatever it
        // held before.
        for (const auto& [item, value] : infoItems(
                 [&](fb::Status&st, unsigned size, unsigned char*buffer) {
                     transaction_->getInfo(st.get(), sizeof items, items, size, buffer);
                 },
                 QCoreApplication::translate("ActiveTransactions",
                                             "Cannot read a transaction's number")))
            if (item == isc_info_tra_id)
                number_ = value;
    } catch (...) {
        end();
        throw;
    }
}

OpenTransaction::~OpenTransaction() {
    end();
}

void OpenTransaction::end() {
    // Called by the destructor and by the constructor's failure path. The transaction is
    // read-only, so rolling it back discards nothing.
    session_.rollback(transaction_);
}

QList<std::int64_t> ActiveTransactions(Connection& connection) {
    QList<std::int64_t> numbers;
    // The answer repeats the item once for each running transaction, and each of their numbers is
    // kept.
    for (const auto& [item, value] : databaseInfo(connection, isc_info_active_transactions))
        if (item == isc_info_active_transactions)
            numbers.append(value);
    return numbers;
}

bool IsReadOnlyDatabase(Connection& connection) {
    // The first read-only item decides; an answer without one counts as not read-only.
    for (const auto& [item, value] : databaseInfo(connection, isc_info_db_read_only))
        if (item == isc_info_db_read_only)
            return value != 0;
    return false;
}

} // namespace db
