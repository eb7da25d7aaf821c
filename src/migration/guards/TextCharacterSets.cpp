// SPDX-License-Identifier: Apache-2.0

#include "migration/guards/TextCharacterSets.h"

#include "db/CharacterSet.h"
#include "db/ColumnType.h"
#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"
#include "migration/guards/GuardError.h"

#include <QHash>

namespace migration {

namespace {

// CHAR, VARCHAR and blobs of sub-type 1 count as text. Other blobs hold bytes, so their sets are
// not checked.
bool isText(const db::ColumnInfo& c) {
    return c.type == db::ColumnType::Char || c.type == db::ColumnType::VarChar ||
           (c.type == db::ColumnType::Blob && c.subType == 1);
}

// The text columns of a table by upper-case name with their sets; none
// when the table is not there (other guards speak of that).
QHash<QString, int> textColumns(db::Connection& c, const QString& table) {
    // The keys are upper-cased so that source and target columns pair whatever their letter case.
    QHash<QString, int> sets;
    const std::shared_ptr<const db::CatalogueNames> names = db::catalogueNames(c);
    if (!names->hasTable(table))
        return sets;
    // "where 1 = 0" matches no row; only the statement's column descriptions are wanted.
    db::Query q(c, QStringLiteral("select * from %1 where 1 = 0").arg(names->table(table)));
    // Described only: run, "1 = 0" still reads the whole table.
    q.openForAppend();
    for (int i = 0; i < q.fieldCount(); ++i)
        if (isText(q.field(i).info()))
            sets.insert(q.field(i).name().toUpper(), static_cast<int>(q.field(i).info().charSet));
    return sets;
}

// A value crosses when both columns share an encoding, since it then travels unchanged, or when
// both sides can be handled: Octets, or a set the program knows. An unknown set X into the same X
// is carried; X into a known set is not.
bool carried(int from, int to) {
    const auto readable = [](int set) {
        return set == db::CharSetId::Octets || db::knowsCharSet(set);
    };
    return db::sameEncoding(from, to) || (readable(from) && readable(to));
}

} // namespace

void checkTextCharacterSets(db::Connection& source, db::Connection& target,
                            const QStringList& tables, bool notes) {
    QStringList unreadable;
    const auto check = [&](const QString& table, const QString& column, int from, int to) {
        if (carried(from, to))
            return;
        // Names the side that cannot be handled. If the source's set is readable, the fault is the
        // target's. So a known set into an unknown set Y reports Y.
        const int set = db::knowsCharSet(from) || from == db::CharSetId::Octets ? to : from;
        unreadable << QStringLiteral("%1.%2 (%3)").arg(table, column, db::charSetName(set));
    };
    // Only columns both sides have are checked; a target column with no source counterpart carries
    // nothing.
    for (const QString& table : tables) {
        const QHash<QString, int> from = textColumns(source, table);
        const QHash<QString, int> to = textColumns(target, table);
        for (auto it = to.cbegin(); it != to.cend(); ++it)
            if (from.contains(it.key()))
                check(table, it.key(), from.value(it.key()), it.value());
    }
    if (notes) {
        // A missing NOTE table or TESTO column yields CharSetId::None as the set.
        const int testo = textColumns(source, QStringLiteral("NOTE"))
                              .value(QStringLiteral("TESTO"), db::CharSetId::None);
        const int diary = textColumns(target, QStringLiteral("CARTELLE"))
                              .value(QStringLiteral("NOTE_CLINICHE"), db::CharSetId::None);
        // The notes are read as characters even into a diary of their set.
        if (!db::knowsCharSet(testo))
            unreadable << QStringLiteral("NOTE.TESTO (%1)").arg(db::charSetName(testo));
        else if (!db::knowsCharSet(diary))
            unreadable << QStringLiteral("CARTELLE.NOTE_CLINICHE (%1)").arg(db::charSetName(diary));
    }
    // Every unreadable column is gathered first and refused in one error.
    if (!unreadable.isEmpty())
        throw GuardError::unreadableText(unreadable);
}

} // namespace migration
