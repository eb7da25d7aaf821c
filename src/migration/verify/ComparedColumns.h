// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QSet>
#include <QString>

namespace db {
class Connection;
}

namespace migration {

// The select lists of the comparison's two queries of one table: every
// column as the table has it, but a TIME or TIMESTAMP column that the
// import fills from a date or time column is read on both sides as the
// engine's own text of the value in the target column's type, with every
// digit of its fraction of a second. The comparison then shares no decoding
// of times with the copy, and a fraction lost on the way shows.
class ComparedColumns {
public:
    ComparedColumns(db::Connection& source, db::Connection& target, const QString& table);

    // Columns of the table aliased "r", as orderedRowsSql names it.
    const QString& sourceList() const { return sourceList_; }
    const QString& targetList() const { return targetList_; }
    // Upper-case names of the columns read as the engine's text.
    const QSet<QString>& engineTexts() const { return engineTexts_; }

private:
    QString sourceList_;
    QString targetList_;
    QSet<QString> engineTexts_;
};

} // namespace migration
