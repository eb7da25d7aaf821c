// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Query.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace migration {

// A query whose rows come in ascending patient code, walked forwards one
// patient at a time beside other such queries. Its rows must not have a
// null code.
class PatientCursor {
public:
    // what names the rows in the error raised when the order breaks. Read
    // ahead, the rows are read on a thread of their own (db::Query).
    PatientCursor(db::Connection& connection, const QString& sql, QString what,
                  bool readAhead = false);

    db::Query& query() { return query_; }
    bool eof() const { return query_.eof(); }
    std::int64_t code() const { return current_; }
    // Skips the rows of lower codes, adding each skipped code once to
    // skipped when given; true when the current row is patient's.
    bool at(std::int64_t patient, QList<std::int64_t>* skipped = nullptr);
    // Raises DbError when the codes go back: merged on such rows, the notes
    // would reach the wrong patient or none.
    void next();

private:
    void readCode();

    db::Query query_;
    db::Field* code_ = nullptr;
    QString what_;
    std::int64_t current_ = 0;
    bool started_ = false;
};

} // namespace migration
