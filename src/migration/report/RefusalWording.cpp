// SPDX-License-Identifier: Apache-2.0

#include "migration/report/RefusalWording.h"

#include "db/EngineFault.h"
#include "migration/report/KeyText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace migration {

namespace {

QString listed(const QStringList& names) {
    return names.join(QStringLiteral(", "));
}

bool isHeading(std::int64_t code) {
    return db::isFault(code, db::Fault::Heading);
}

} // namespace

// The wording is picked by kind, from the most specific facts the refusal carries. Only Other, and
// any kind whose case does not return, falls through to the database's own message.
QString RefusalWording::reason(const RefusedRow& row) {
    const Refusal& r = row.refusal;
    switch (r.kind) {
    // Each further refusal adds its own clause after the first, joined by "; ", as in "NOME: 60
    // characters, the column holds 40; NOTE: 300 characters, the column holds 255".
    case RefusalKind::TooLong: {
        if (r.column.isEmpty())
            return tr("a text longer than its column holds");
        // Every column the row's texts are too long for: the engine names
        // only the first it met.
        const auto words = [](const Refusal& one) {
            return tr("%1: %2 characters, the column holds %3")
                .arg(one.column)
                .arg(one.length)
                .arg(one.limit);
        };
        QStringList parts{words(r)};
        for (const Refusal& one : r.further)
            parts << words(one);
        return parts.join(QStringLiteral("; "));
    }
    // Tried in order: the named column, then the list of candidate columns, then the generic
    // sentence.
    case RefusalKind::NoValue:
        if (!r.column.isEmpty())
            return tr("%1: no value, and the column requires one").arg(r.column);
        if (!r.candidates.isEmpty())
            return tr("no value for a column that requires one (one of %1)")
                .arg(listed(r.candidates));
        return tr("no value for a column that requires one");
    // The primary-key wording needs both key values and the primaryKey flag. Key values without
    // the flag are named together with the unique constraint.
    case RefusalKind::DuplicateKey:
        if (!r.key.isEmpty() && r.primaryKey)
            return tr("primary key %1 already in the table").arg(keyText(r.key));
        if (!r.key.isEmpty())
            return tr("%1 already in the table (unique key %2)").arg(keyText(r.key), r.constraint);
        if (!r.candidates.isEmpty())
            return tr("a value already in the table for one of its keys: %1")
                .arg(listed(r.candidates));
        return tr("a key already in the table");
    case RefusalKind::CheckFailed:
        // A domain's CHECK names the column it refused a value of.
        if (!r.column.isEmpty())
            return tr("%1: \"%2\" does not meet the CHECK of domain %3: %4")
                .arg(r.column, r.value, r.constraint, r.condition);
        if (!r.constraint.isEmpty() && !r.condition.isEmpty())
            return tr("CHECK constraint %1 not met: %2").arg(r.constraint, r.condition);
        if (!r.constraint.isEmpty())
            return tr("CHECK constraint %1 not met").arg(r.constraint);
        if (!r.candidates.isEmpty())
            return tr("one of the CHECK constraints not met: %1").arg(listed(r.candidates));
        return tr("a CHECK constraint not met");
    case RefusalKind::Conversion:
        if (!r.column.isEmpty())
            return tr("%1 (%2): \"%3\" is not a value the column takes")
                .arg(r.column, r.columnType, r.value);
        return tr("a value its column cannot take");
    // The sign of the bound's text decides the side. A bound such as "-32768" gives the "less
    // than" sentence; any bound not starting with '-' gives the "more than" one.
    case RefusalKind::OutOfRange:
        // The bound on the value's side: the smallest for a value below.
        if (r.bound.startsWith(QLatin1Char('-')))
            return tr("%1 (%2): \"%3\" is less than the column holds: at least %4")
                .arg(r.column, r.columnType, r.value, r.bound);
        return tr("%1 (%2): \"%3\" is more than the column holds: at most %4")
            .arg(r.column, r.columnType, r.value, r.bound);
    case RefusalKind::NotExact:
        return tr("%1 (%2): \"%3\" has no exact value in the column's type; the nearest it "
                  "holds is %4")
            .arg(r.column, r.columnType, r.value, r.nearest);
    // The code point is the first UCS-4 unit of the character, written in lowercase hex padded to
    // four digits, so "é" shows as U+00e9. An empty character gives 0.
    case RefusalKind::MissingCharacter:
        return tr("%1: the character \"%2\" (U+%3) has no place in the column's character set %4")
            .arg(r.column, r.character)
            .arg(r.character.toUcs4().value(0), 4, 16, QLatin1Char('0'))
            .arg(r.charSet);
    case RefusalKind::UndefinedByte:
        return tr("%1: the source holds the byte %2, which means no character in its character "
                  "set %3")
            .arg(r.column, r.character, r.charSet);
    case RefusalKind::Other:
        break;
    }
    // An empty server line falls back to the generic sentence.
    const QString server = serverLine(row.cause, row.codes);
    return server.isEmpty() ? tr("refused by the database") : server;
}

// The message is split into pieces on "\n-", and piece i is paired with codes[i].
QString RefusalWording::serverLine(const QString& message, const std::vector<std::int64_t>& codes) {
    // The engine words its status vector code by code, each after the first
    // on a line led by '-'. The codes that head the reason say only what kind
    // of error it is; in one line they would hide the reason itself.
    const QStringList words = message.split(QStringLiteral("\n-"));
    QStringList parts;
    for (qsizetype i = 0; i < words.size(); ++i) {
        // A heading piece is dropped only when it is not the last piece and its code is known.
        // Pieces beyond the codes are always kept, so "a\n-b\n-c" with codes [heading, x, y] gives
        // "b; c".
        const bool heading =
            i + 1 < words.size() && std::cmp_less(i, codes.size()) && isHeading(codes[size_t(i)]);
        if (heading)
            continue;
        // Each remaining piece is split into lines; each line is trimmed, stripped of one leading
        // '-' and has its inner whitespace collapsed, and lines left empty are dropped.
        for (QString line : words[i].split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            line = line.trimmed();
            if (line.startsWith(QLatin1Char('-')))
                line.remove(0, 1);
            if (!line.isEmpty())
                parts << line.simplified();
        }
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace migration
