// SPDX-License-Identifier: Apache-2.0

#include "migration/copy/RowFault.h"

#include "db/DbError.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>

namespace migration {

namespace {

constexpr std::array<db::Fault, 8> rowFaults = {
    db::Fault::UniqueKey, db::Fault::NotValid,   db::Fault::CheckConstraint, db::Fault::Arithmetic,
    db::Fault::TooLong,   db::Fault::OutOfRange, db::Fault::Conversion,      db::Fault::ForeignKey,
};

// These come with a row's fault yet say nothing about the row: a character
// set the server cannot handle fails every row alike.
constexpr std::array<db::Fault, 2> runFaults = {
    db::Fault::UnknownCharacterSet,
    db::Fault::LockConflict,
};

} // namespace

bool isRowFault(const db::DbError& error) {
    const auto has = [&](db::Fault kind) { return error.is(kind); };
    return std::any_of(rowFaults.begin(), rowFaults.end(), has) &&
           std::none_of(runFaults.begin(), runFaults.end(), has);
}

db::DbError asRunFault(const db::DbError& error, const QString& table) {
    // Not the row's fault: the server's words, led by ours for the table.
    db::DbError fault(error.engineText().isEmpty() ? error.message() : error.engineText(),
                      error.codes(), error.sqlState());
    fault.setStatus(error.status(), error.engineText());
    return fault.withContext(
        QCoreApplication::translate("RowFault", "Cannot write into %1").arg(table));
}

} // namespace migration
