#pragma once

#include "db/DbError.h"
#include "migration/guards/TargetTableRows.h"
#include "migration/guards/UnfilledColumns.h"

#include <QList>
#include <QStringList>

namespace migration {

// An import refused before it wrote anything. message() is English; a front
// door that speaks another language words it from kind() and the data.
class GuardError : public db::DbError {
public:
    enum class Kind {
        SameDatabase,
        TargetNotEmpty,
        WrongTarget,
        TargetBusy,
        TargetReadOnly,
        TargetInBackupMode,
        UnreadableText,
        UnfilledColumns
    };

    static GuardError sameDatabase();
    static GuardError targetNotEmpty(QList<TargetTableRows> counts);
    static GuardError wrongTarget(QStringList missing);
    // cause: the server's refusal of the table reservation, codes kept.
    static GuardError targetBusy(const db::DbError& cause);
    // The engine opens a read-only database but refuses every write to it.
    static GuardError targetReadOnly(QString file);
    // The engine's backup mode, begun by a backup under way or left by one
    // cut short: writes would go to the file beside the target instead.
    static GuardError targetInBackupMode(QString file);
    // Texts in a character set the program has no table for:
    // "TABLE.COLUMN (SET)" each, in missing().
    static GuardError unreadableText(QStringList columns);
    // Target columns nothing fills: every row of their tables would be
    // refused.
    static GuardError unfilledColumns(QList<UnfilledColumn> columns);

    Kind kind() const { return kind_; }
    const QList<TargetTableRows>& counts() const { return counts_; }
    const QStringList& missing() const { return missing_; }
    // The target's file, for TargetReadOnly and TargetInBackupMode.
    const QString& file() const { return file_; }
    const QList<UnfilledColumn>& unfilled() const { return unfilled_; }

private:
    GuardError(Kind kind, const QString& message, std::vector<std::int64_t> codes = {},
               QString sqlState = {});

    Kind kind_;
    QList<TargetTableRows> counts_;
    QStringList missing_;
    QString file_;
    QList<UnfilledColumn> unfilled_;
};

} // namespace migration
