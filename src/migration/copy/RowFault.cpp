#include "migration/copy/RowFault.h"

#include "db/DbError.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>

namespace migration {

namespace {

// Firebird status codes, as in iberror.h.
constexpr std::array<std::int64_t, 10> rowCodes = {
    335544665, // isc_unique_key_violation
    335544349, // isc_no_dup
    335544347, // isc_not_valid
    335544880, // isc_not_valid_for
    335544558, // isc_check_constraint
    335544321, // isc_arith_except
    335544914, // isc_string_truncation
    335544916, // isc_numeric_out_of_range
    335544334, // isc_convert_error (also our own conversion of a value for its column)
    335544466, // isc_foreign_key
};

// These come with a row code above yet say nothing about the row: a
// character set the server cannot handle fails every row alike.
constexpr std::array<std::int64_t, 3> runCodes = {
    335544854, // isc_charset_not_installed
    335544568, // isc_text_subtype
    335544345, // isc_lock_conflict
};

} // namespace

bool isRowFault(const db::DbError& error) {
    const auto has = [&](std::int64_t c) { return error.hasCode(c); };
    return std::any_of(rowCodes.begin(), rowCodes.end(), has) &&
           std::none_of(runCodes.begin(), runCodes.end(), has);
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
