// SPDX-License-Identifier: Apache-2.0

#include "migration/copy/PatientCursor.h"

#include "db/DbError.h"
#include <QCoreApplication>

namespace migration {

// The first row's code is read here, so code() and eof() already hold before the first call to at
// or next.
PatientCursor::PatientCursor(db::Connection& connection, const QString& sql, QString what,
                             bool readAhead)
    : query_(connection, sql), what_(std::move(what)) {
    query_.setReadAhead(readAhead);
    query_.open();
    code_ = &query_.fieldByName(QStringLiteral("codice_cliente"));
    readCode();
}

// With codes 3, 3, 5, at(5) skips both 3 rows, adds 3 once and returns true; at(4) on code 5
// returns false without moving.
bool PatientCursor::at(std::int64_t patient, QList<std::int64_t>* skipped) {
    while (!eof() && current_ < patient) {
        if (skipped && (skipped->isEmpty() || skipped->last() != current_))
            skipped->append(current_);
        next();
    }
    return !eof() && current_ == patient;
}

void PatientCursor::next() {
    query_.next();
    readCode();
}

void PatientCursor::readCode() {
    if (query_.eof())
        return;
    const std::int64_t code = code_->asInt();
    // started_ lets the first row hold any code, even one below 0; equal codes pass, since one
    // patient may span rows.
    if (started_ && code < current_)
        throw db::DbError(
            QCoreApplication::translate("PatientCursor",
                                        "The %1 do not come in patient order: code %2 after %3")
                .arg(what_)
                .arg(code)
                .arg(current_));
    current_ = code;
    started_ = true;
}

} // namespace migration
