// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/DbError.h"
#include "diagnosis/Holder.h"
#include "migration/guards/ShapeFact.h"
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
        WrongSource,
        TargetBusy,
        TargetReadOnly,
        TargetInBackupMode,
        UnreadableText,
        UnfilledColumns
    };

    static GuardError sameDatabase();
    static GuardError targetNotEmpty(QList<TargetTableRows> counts);
    static GuardError wrongTarget(ShapeFacts missing);
    // A source that lacks what the import reads from it (missing()), or that
    // holds what only the target product makes (targetMarks()): a file of
    // neither product, or the target product's own.
    static GuardError wrongSource(ShapeFacts missing, ShapeFacts targetMarks);
    // cause: the server's refusal of the table reservation, codes kept;
    // holders: the other writers the engine names, if any.
    static GuardError targetBusy(const db::DbError& cause, QList<diagnosis::Holder> holders = {});
    // The engine opens a read-only database but refuses every write to it.
    static GuardError targetReadOnly(QString file);
    // The engine's backup mode, begun by a backup under way or left by one
    // cut short: writes would go to the file beside the target instead.
    static GuardError targetInBackupMode(QString file);
    // Texts in a character set the program has no table for:
    // "TABLE.COLUMN (SET)" each, in unreadable().
    static GuardError unreadableText(QStringList columns);
    // Target columns nothing fills: every row of their tables would be
    // refused.
    static GuardError unfilledColumns(QList<UnfilledColumn> columns);

    Kind kind() const { return kind_; }
    const QList<TargetTableRows>& counts() const { return counts_; }
    // WrongTarget, WrongSource: what the file lacks of what the run names.
    const ShapeFacts& missing() const { return missing_; }
    // WrongSource: what the file holds that only the target product makes.
    const ShapeFacts& targetMarks() const { return targetMarks_; }
    const QStringList& unreadable() const { return unreadable_; }
    // The target's file, for TargetReadOnly and TargetInBackupMode.
    const QString& file() const { return file_; }
    const QList<UnfilledColumn>& unfilled() const { return unfilled_; }
    // TargetBusy: the programs with writes of their own running there.
    const QList<diagnosis::Holder>& holders() const { return holders_; }

private:
    GuardError(Kind kind, const QString& message, std::vector<std::int64_t> codes = {},
               QString sqlState = {});

    Kind kind_;
    QList<TargetTableRows> counts_;
    ShapeFacts missing_;
    ShapeFacts targetMarks_;
    QStringList unreadable_;
    QString file_;
    QList<UnfilledColumn> unfilled_;
    QList<diagnosis::Holder> holders_;
};

} // namespace migration
