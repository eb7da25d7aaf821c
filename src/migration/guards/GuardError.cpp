// SPDX-License-Identifier: Apache-2.0

#include "migration/guards/GuardError.h"

#include "diagnosis/DiagnosisText.h"

#include <QCoreApplication>

namespace migration {

// The kind is kept beside the base error's message, codes and SQL state. Refusals that come from
// the checks themselves leave the codes and state empty.
GuardError::GuardError(Kind kind, const QString& message, std::vector<std::int64_t> codes,
                       QString sqlState)
    : db::DbError(message, std::move(codes), std::move(sqlState)), kind_(kind) {}

GuardError GuardError::sameDatabase() {
    return GuardError(Kind::SameDatabase,
                      QCoreApplication::translate(
                          "GuardError", "the source and the target are the same database"));
}

GuardError GuardError::targetNotEmpty(QList<TargetTableRows> counts) {
    // Every table is listed, including those with no rows, for example "ANAGRAFICA 3, CLINICA 0".
    QStringList parts;
    for (const TargetTableRows& t : counts)
        parts << QStringLiteral("%1 %2").arg(t.table).arg(t.rows);
    GuardError e(Kind::TargetNotEmpty,
                 QCoreApplication::translate("GuardError", "the target already holds rows (%1)")
                     .arg(parts.join(QStringLiteral(", "))));
    // The whole list is kept so that counts() gives a caller the data to word its own message.
    e.counts_ = std::move(counts);
    return e;
}

GuardError GuardError::wrongTarget(ShapeFacts missing) {
    GuardError e(Kind::WrongTarget,
                 QCoreApplication::translate(
                     "GuardError", "the target is not a target patient file: it has no %1")
                     .arg(shapeFactsText(missing)));
    e.missing_ = std::move(missing);
    return e;
}

GuardError GuardError::wrongSource(ShapeFacts missing, ShapeFacts targetMarks) {
    // When there are target marks, the message names only them and not what is missing, though
    // both sets are kept.
    const QString message =
        targetMarks.isEmpty()
            ? QCoreApplication::translate("GuardError",
                                          "the source is not a source product's file: it has no %1")
                  .arg(shapeFactsText(missing))
            : QCoreApplication::translate("GuardError",
                                          "the source is a target product's file: it holds %1")
                  .arg(shapeFactsText(targetMarks));
    GuardError e(Kind::WrongSource, message);
    e.missing_ = std::move(missing);
    e.targetMarks_ = std::move(targetMarks);
    return e;
}

GuardError GuardError::targetBusy(const db::DbError& cause, QList<diagnosis::Holder> holders) {
    // The message is the busy-target text naming the holders, then a colon, a new line and the
    // server's own message. The cause's codes and SQL state are passed on.
    GuardError e(Kind::TargetBusy,
                 diagnosis::DiagnosisText::busyTarget(
                     holders, QCoreApplication::translate("GuardError", "target file")) +
                     QStringLiteral(":\n") + cause.message(),
                 cause.codes(), cause.sqlState());
    // The status and engine text are copied as well, so code that reads them sees the server's
    // refusal.
    e.setStatus(cause.status(), cause.engineText());
    e.holders_ = std::move(holders);
    return e;
}

GuardError GuardError::targetReadOnly(QString file) {
    GuardError e(
        Kind::TargetReadOnly,
        QCoreApplication::translate("GuardError", "the target \"%1\" is a read-only database")
            .arg(file));
    // The file is kept for file(), beside its place in the message.
    e.file_ = std::move(file);
    return e;
}

GuardError GuardError::targetInBackupMode(QString file) {
    GuardError e(Kind::TargetInBackupMode,
                 QCoreApplication::translate(
                     "GuardError", "the target \"%1\" is in the engine's backup mode (a backup "
                                   "under way, or one cut short): what a run writes would go to "
                                   "the file beside it, not into the target")
                     .arg(file));
    e.file_ = std::move(file);
    return e;
}

GuardError GuardError::unreadableText(QStringList columns) {
    GuardError e(Kind::UnreadableText,
                 QCoreApplication::translate("GuardError",
                                             "no table of this system reads the character set "
                                             "of %1: its texts cannot be carried as characters")
                     .arg(columns.join(QStringLiteral(", "))));
    // The columns are kept as given, in the "TABLE.COLUMN (SET)" form that the message joins with
    // commas.
    e.unreadable_ = std::move(columns);
    return e;
}

GuardError GuardError::unfilledColumns(QList<UnfilledColumn> columns) {
    QStringList named;
    // Each column is named as TABLE.COLUMN in the message; the full records are kept for
    // unfilled().
    for (const UnfilledColumn& c : columns)
        named << QStringLiteral("%1.%2").arg(c.table, c.column);
    GuardError e(Kind::UnfilledColumns,
                 QCoreApplication::translate(
                     "GuardError", "the target cannot fill %1: NOT NULL without a default, and "
                                   "the source has no column of that name; every row would be "
                                   "refused")
                     .arg(named.join(QStringLiteral(", "))));
    e.unfilled_ = std::move(columns);
    return e;
}

} // namespace migration
