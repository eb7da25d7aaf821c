// SPDX-License-Identifier: Apache-2.0

#include "migration/copy/RefusalFacts.h"

#include "db/CharacterSet.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/NumberFit.h"
#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"
#include "db/catalogue/TableRules.h"

#include <optional>

namespace migration {

namespace {

// What the engine names in its status vector's arguments: the column of a
// NOT NULL or a domain's CHECK ("TABLE"."COLUMN"), the constraint of a key or
// a table's CHECK. A truncation names no column, and an index (a duplicate
// with no constraint named) is not a constraint's name; the rules below find
// what the engine leaves open.
struct EngineNames {
    // The bare column name taken from the NOT NULL or domain entry; empty when the error holds no
    // such entry.
    QString column;
    QString constraint;
};

QString lastIdentifier(const QString& dotted) {
    QString name = dotted;
    if (name.endsWith(QLatin1Char('"'))) {
        const qsizetype open = name.lastIndexOf(QLatin1String(".\""));
        name = name.mid(open < 0 ? 1 : open + 2);
        name.chop(1);
        return name.replace(QLatin1String("\"\""), QLatin1String("\""));
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

// Empty for a missing entry or for one with no texts, so the names stay empty rather than failing.
QString firstText(const db::StatusEntry* entry) {
    return entry && !entry->texts.isEmpty() ? entry->texts.first() : QString();
}

EngineNames engineNames(const db::DbError& error) {
    EngineNames names;
    // Only an entry whose code is the first listed for its fault is read for a name; any other
    // code of the same fault leaves the name empty.
    if (const db::StatusEntry* e = error.entry(db::Fault::NotValid);
        e && e->code == db::faultCodes(db::Fault::NotValid).front())
        names.column = lastIdentifier(firstText(e));
    // When the error carries both a unique key and a CHECK entry, the CHECK's name is read last
    // and is the one kept.
    for (const db::Fault kind : {db::Fault::UniqueKey, db::Fault::CheckConstraint})
        if (const db::StatusEntry* e = error.entry(kind);
            e && e->code == db::faultCodes(kind).front())
            names.constraint = firstText(e);
    return names;
}

QString columnName(const db::ColumnInfo& info) {
    return info.column.isEmpty() ? info.name : info.column;
}

// BLOB sub type 1 is the text BLOB, so its value is checked as text like CHAR and VARCHAR.
bool isText(const db::ColumnInfo& info) {
    return info.type == db::ColumnType::Char || info.type == db::ColumnType::VarChar ||
           (info.type == db::ColumnType::Blob && info.subType == 1);
}

QString valueText(const db::Value& value, const db::Field& column) {
    const int own = static_cast<int>(column.info().charSet);
    // A BLOB value is decoded in the column's own character set when that set is known; any other
    // value gives its own text.
    return db::knowsCharSet(own) && value.kind() == db::Value::Kind::Blob
               ? db::decodeText(value.asBytes(), own)
               : value.asText();
}

// Characters the column holds: the catalogue's count, else the bytes the
// column takes divided by the most a character of its set takes.
int characterLimit(const db::ColumnInfo& info, const db::TableRules& rules) {
    // The rules are keyed by upper-case column name. With no catalogue count, a 40-byte column
    // whose set takes at most 4 bytes a character holds 10.
    const int counted = rules.columns.value(columnName(info).toUpper()).characters;
    if (counted > 0)
        return counted;
    return static_cast<int>(
        info.length / static_cast<unsigned>(db::bytesPerCharacter(static_cast<int>(info.charSet))));
}

// Counts UTF-16 units but skips low surrogates, so a character outside the basic plane counts
// once: "a" followed by an emoji is 2.
std::int64_t characters(const QString& text) {
    std::int64_t n = 0;
    for (const QChar c : text)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

QString typeName(const db::ColumnInfo& info) {
    // An integer type with a negative scale holds a scaled number, so it is named NUMERIC rather
    // than by its storage type; an unlisted type gives an empty name.
    if (info.scale < 0 &&
        (info.type == db::ColumnType::SmallInt || info.type == db::ColumnType::Integer ||
         info.type == db::ColumnType::BigInt))
        return QStringLiteral("NUMERIC");
    switch (info.type) {
    case db::ColumnType::SmallInt:
        return QStringLiteral("SMALLINT");
    case db::ColumnType::Integer:
        return QStringLiteral("INTEGER");
    case db::ColumnType::BigInt:
        return QStringLiteral("BIGINT");
    case db::ColumnType::Float:
        return QStringLiteral("FLOAT");
    case db::ColumnType::Double:
    case db::ColumnType::DFloat:
        return QStringLiteral("DOUBLE PRECISION");
    case db::ColumnType::Date:
        return QStringLiteral("DATE");
    case db::ColumnType::Time:
        return QStringLiteral("TIME");
    case db::ColumnType::Timestamp:
        return QStringLiteral("TIMESTAMP");
    case db::ColumnType::Boolean:
        return QStringLiteral("BOOLEAN");
    case db::ColumnType::Char:
        return QStringLiteral("CHAR");
    case db::ColumnType::VarChar:
        return QStringLiteral("VARCHAR");
    case db::ColumnType::Blob:
        return QStringLiteral("BLOB");
    default:
        return QString();
    }
}

// The first text column whose value its character set cannot hold.
std::optional<Refusal> missingCharacter(db::Query& target, const HandedRow& row) {
    // Only assigned, non-null text columns are converted again; the first one whose value hits a
    // missing character or an undefined byte is the refusal.
    for (int i = 0; i < target.fieldCount(); ++i) {
        const db::Field& f = target.field(i);
        const db::Value& v = row.values[static_cast<std::size_t>(i)];
        if (!row.assigned[static_cast<std::size_t>(i)] || v.isNull() || !isText(f.info()))
            continue;
        Refusal r = conversionRefusal(f, v);
        if (r.kind == RefusalKind::MissingCharacter || r.kind == RefusalKind::UndefinedByte)
            return r;
    }
    return std::nullopt;
}

// The first column that is too long fills r itself and each later one goes into r.further; when
// none is found r keeps kind TooLong with no column.
Refusal tooLong(db::Query& target, const HandedRow& row, const db::TableRules& rules) {
    Refusal r;
    r.kind = RefusalKind::TooLong;
    for (int i = 0; i < target.fieldCount(); ++i) {
        const db::Field& f = target.field(i);
        const db::Value& v = row.values[static_cast<std::size_t>(i)];
        if (!row.assigned[static_cast<std::size_t>(i)] || v.isNull() ||
            (f.info().type != db::ColumnType::Char && f.info().type != db::ColumnType::VarChar))
            continue;
        const int limit = characterLimit(f.info(), rules);
        const QString text = valueText(v, f);
        // The engine drops trailing blanks that do not fit.
        qsizetype kept = text.size();
        while (kept > 0 && text[kept - 1] == QLatin1Char(' '))
            --kept;
        // With a limit of 5, "abc   " is trimmed to 3 characters and passes, while "abcdef  "
        // fails and is reported with length 8, its untrimmed count; a limit of 0 reports nothing.
        if (limit > 0 && characters(text.left(kept)) > limit) {
            Refusal& one = r.column.isEmpty() ? r : r.further.emplace_back();
            one.kind = RefusalKind::TooLong;
            one.column = columnName(f.info());
            one.limit = limit;
            one.length = characters(text);
        }
    }
    return r;
}

Refusal noValue(db::Query& target, const HandedRow& row, const db::TableRules& rules,
                const QString& named) {
    Refusal r;
    r.kind = RefusalKind::NoValue;
    // When the engine named a column that the row gave a non-null value, the refusal comes back
    // with no column and no candidates, which refusalOf reads as a domain's CHECK.
    if (!named.isEmpty()) {
        // The engine's column, unless the row gave it a value: then its
        // domain's CHECK refused that value.
        for (int i = 0; i < target.fieldCount(); ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (columnName(target.field(i).info()).compare(named, Qt::CaseInsensitive) == 0 &&
                row.assigned[at] && !row.values[at].isNull())
                return r;
        }
        r.column = named;
        return r;
    }
    for (int i = 0; i < target.fieldCount(); ++i) {
        const db::ColumnInfo& info = target.field(i).info();
        const db::TableRules::Column rule = rules.columns.value(columnName(info).toUpper());
        const bool given = row.assigned[static_cast<std::size_t>(i)];
        // A required column counts when its value is null and either the row set that null itself
        // or the column has no default to fill it.
        if ((rule.notNull || !info.nullable) && row.values[static_cast<std::size_t>(i)].isNull() &&
            (given || !rule.hasDefault))
            r.candidates << columnName(info);
    }
    // A trigger may fill a column before the engine checks it: only a sole
    // candidate is surely the one.
    if (r.candidates.size() == 1)
        r.column = r.candidates.takeFirst();
    return r;
}

// The key's columns with the row's values; nothing when one of them got no
// value of the row's own.
std::optional<QList<QPair<QString, db::Value>>> keyValues(db::Query& target, const HandedRow& row,
                                                          const db::TableRules::Key& key) {
    // When several fields match a key column, the last assigned one wins; a key column left out or
    // null ends the check with nothing, so that key is never queried.
    QList<QPair<QString, db::Value>> values;
    for (const QString& column : key.columns) {
        std::optional<db::Value> value;
        for (int i = 0; i < target.fieldCount(); ++i)
            if (columnName(target.field(i).info()).compare(column, Qt::CaseInsensitive) == 0 &&
                row.assigned[static_cast<std::size_t>(i)])
                value = row.values[static_cast<std::size_t>(i)];
        if (!value || value->isNull())
            return std::nullopt;
        values.append({column, *value});
    }
    return values;
}

// Whether the table already holds a row with these values in the key: of
// several unique keys, the one the row breaks.
bool heldAlready(db::Query& target, const QList<QPair<QString, db::Value>>& values) {
    // For a key (A, B) this counts rows with "A = :k0 and B = :k1", the names written as the
    // target's catalogue wants them, and the values bound as parameters.
    db::Connection& connection = target.connection();
    const auto names = db::catalogueNames(connection);
    QStringList conditions;
    for (int i = 0; i < values.size(); ++i)
        conditions << QStringLiteral("%1 = :k%2")
                          .arg(names->column(target.tableName(), values[i].first))
                          .arg(i);
    db::Query q(connection, QStringLiteral("select count(*) from %1 where %2")
                                .arg(names->table(target.tableName()),
                                     conditions.join(QStringLiteral(" and "))));
    for (int i = 0; i < values.size(); ++i)
        q.setParam(QStringLiteral("k%1").arg(i), values[i].second);
    return q.firstInt() > 0;
}

Refusal duplicateKey(db::Query& target, const HandedRow& row, const db::TableRules& rules,
                     const QString& named) {
    Refusal r;
    r.kind = RefusalKind::DuplicateKey;
    r.constraint = named;
    QList<db::TableRules::Key> keys;
    // An empty engine name keeps every unique key; otherwise only the key of that name, which the
    // index case can leave empty.
    for (const db::TableRules::Key& k : rules.uniqueKeys)
        if (named.isEmpty() || k.name == named)
            keys << k;
    // With unique keys PK(ID) and UQ(CODE), a row whose ID is already stored and whose CODE is not
    // narrows the choice to PK; none held or two held keep them all.
    if (keys.size() > 1) {
        QList<db::TableRules::Key> held;
        for (const db::TableRules::Key& k : keys)
            if (const auto values = keyValues(target, row, k);
                values && heldAlready(target, *values))
                held << k;
        if (held.size() == 1)
            keys = held;
    }
    // No single key found: each key goes into the candidates as "NAME (C1, C2)" and the constraint
    // stays as the engine named it.
    if (keys.size() != 1) {
        for (const db::TableRules::Key& k : keys)
            r.candidates << QStringLiteral("%1 (%2)").arg(k.name,
                                                          k.columns.join(QStringLiteral(", ")));
        return r;
    }
    r.constraint = keys[0].name;
    r.primaryKey = keys[0].primary;
    for (const QString& column : keys[0].columns) {
        // A key column that the row did not set is reported with an empty value.
        QString value;
        for (int i = 0; i < target.fieldCount(); ++i) {
            const db::Field& f = target.field(i);
            if (columnName(f.info()).compare(column, Qt::CaseInsensitive) == 0 &&
                row.assigned[static_cast<std::size_t>(i)])
                value = valueText(row.values[static_cast<std::size_t>(i)], f);
        }
        r.key.append({column, value});
    }
    return r;
}

Refusal checkFailed(const db::TableRules& rules, const QString& named) {
    Refusal r;
    r.kind = RefusalKind::CheckFailed;
    QList<db::TableRules::Check> checks;
    // Narrowed like the keys: an empty name keeps every table CHECK, so a table with one CHECK
    // reports it with its condition even when the engine named none.
    for (const db::TableRules::Check& c : rules.checks)
        if (named.isEmpty() || c.name == named)
            checks << c;
    if (checks.size() == 1) {
        r.constraint = checks[0].name;
        r.condition = checks[0].condition;
    } else {
        r.constraint = named;
        for (const db::TableRules::Check& c : checks)
            r.candidates << c.name;
    }
    return r;
}

// A value its column's domain does not allow: the column whose domain has a
// CHECK, when only one such column got a value.
Refusal domainCheckFailed(db::Query& target, const HandedRow& row, const db::TableRules& rules,
                          const QString& named) {
    Refusal r;
    r.kind = RefusalKind::CheckFailed;
    int found = -1;
    for (int i = 0; i < target.fieldCount(); ++i) {
        const QString column = columnName(target.field(i).info());
        const db::TableRules::Column rule = rules.columns.value(column.toUpper());
        // Only assigned, non-null columns whose domain has a CHECK count, and only the engine's
        // named column when it gave one; each goes in as "COL (DOMAIN)".
        if (rule.domainCheck.isEmpty() || !row.assigned[static_cast<std::size_t>(i)] ||
            row.values[static_cast<std::size_t>(i)].isNull() ||
            (!named.isEmpty() && column.compare(named, Qt::CaseInsensitive) != 0))
            continue;
        r.candidates << QStringLiteral("%1 (%2)").arg(column, rule.domain);
        found = i;
    }
    // Several or none: the candidates are the report; found is used only when exactly one column
    // matched.
    if (r.candidates.size() != 1)
        return r;
    // A sole column is reported as the column with its value, domain and condition, not as a
    // candidate.
    r.candidates.clear();
    const db::Field& f = target.field(found);
    const db::TableRules::Column rule = rules.columns.value(columnName(f.info()).toUpper());
    r.column = columnName(f.info());
    r.value = valueText(row.values[static_cast<std::size_t>(found)], f);
    r.constraint = rule.domain;
    r.condition = rule.domainCheck;
    return r;
}

} // namespace

// Reads the row still on the target query after a failed append; a field that was never assigned
// reads as null.
void HandedRow::take(db::Query& target) {
    const auto n = static_cast<std::size_t>(target.fieldCount());
    values.resize(n);
    assigned.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const db::Field& f = target.field(static_cast<int>(i));
        assigned[i] = f.assigned();
        values[i] = f.assigned() ? f.asValue() : db::Value::null();
    }
}

void HandedRow::takeHanded(const db::Query& target, const std::vector<int>& fields,
                           const std::vector<db::Value>& handed) {
    const auto n = static_cast<std::size_t>(target.fieldCount());
    values.assign(n, db::Value::null());
    assigned.assign(n, 0);
    // fields and handed are paired by position; entries past the shorter list and indexes outside
    // the target's fields are ignored, and every other column stays unassigned and null.
    for (std::size_t k = 0; k < fields.size() && k < handed.size(); ++k) {
        const auto i = static_cast<std::size_t>(fields[k]);
        if (i < n) {
            values[i] = handed[k];
            assigned[i] = 1;
        }
    }
}

Refusal refusalOf(const db::DbError& error, db::Query& target, const HandedRow& row,
                  const db::TableRules& rules) {
    // An error may name several faults; the order below decides which one the report explains, a
    // too-long text first.
    const EngineNames named = engineNames(error);
    if (error.is(db::Fault::TooLong))
        return tooLong(target, row, rules);
    if (error.is(db::Fault::NotValid)) {
        Refusal r = noValue(target, row, rules, named.column);
        // Not a null: a domain's own CHECK refused the value.
        if (r.column.isEmpty() && r.candidates.isEmpty())
            return domainCheckFailed(target, row, rules, named.column);
        return r;
    }
    if (error.is(db::Fault::UniqueKey))
        return duplicateKey(target, row, rules, named.constraint);
    if (error.is(db::Fault::CheckConstraint))
        return checkFailed(rules, named.constraint);
    // A character-level reason found in the row is preferred; otherwise the refusal is a plain
    // conversion with no column.
    if (error.is(db::Fault::Transliteration) || error.is(db::Fault::Conversion) ||
        error.is(db::Fault::OutOfRange)) {
        if (const std::optional<Refusal> missing = missingCharacter(target, row))
            return *missing;
        Refusal r;
        r.kind = RefusalKind::Conversion;
        return r;
    }
    // Any other fault gives a default Refusal.
    return Refusal{};
}

Refusal conversionRefusal(const db::Field& column, const db::Value& value) {
    Refusal r;
    r.column = columnName(column.info());
    const int own = static_cast<int>(column.info().charSet);
    // Character checks apply only to a text value bound for a text column whose set is known; any
    // other case falls through to the conversion report below.
    if (isText(column.info()) && db::knowsCharSet(own) && value.kind() == db::Value::Kind::Text) {
        // A byte its own set gives no character, else a character the
        // column's set lacks.
        const int from = value.charSet();
        std::optional<QString> text = value.asText();
        // A value of unknown set (from below 0) or of the column's own encoding skips decoding and
        // is only checked for characters the column lacks.
        if (from >= 0 && !db::sameEncoding(from, own)) {
            const QByteArray bytes = value.asBytes();
            qsizetype at = 0;
            text = db::decodeExactly(bytes, from, &at);
            if (!text) {
                r.kind = RefusalKind::UndefinedByte;
                // The byte where decoding stopped is shown as two hex digits, 5 as "0x05"; an
                // offset past the end shows "0x00".
                r.character = QStringLiteral("0x%1").arg(
                    static_cast<unsigned char>(at < bytes.size() ? bytes[at] : 0), 2, 16,
                    QLatin1Char('0'));
                r.charSet = db::charSetName(from);
                return r;
            }
        }
        QString missing;
        if (!db::encodeExactly(*text, own, &missing)) {
            r.kind = RefusalKind::MissingCharacter;
            r.character = missing;
            r.charSet = db::charSetName(own);
            return r;
        }
    }
    r.kind = RefusalKind::Conversion;
    // Enough to find the value in the source; a long text is cut short.
    constexpr qsizetype shown = 100;
    r.value = value.asText();
    // A 150-character text is shown as its first 100 characters followed by an ellipsis.
    if (r.value.size() > shown)
        r.value = r.value.left(shown) + QChar(0x2026);
    r.columnType = typeName(column.info());
    if (db::isNumberColumn(column.info()) && !value.isNull()) {
        db::NumberMisfit misfit;
        // The number is tried again the way the copy converts it; out of range gives the bound,
        // not exact gives the nearest value, and any other misfit stays a plain conversion.
        if (!db::numberForColumn(column.info(), value, db::TextEncoding::Windows1252, &misfit)) {
            if (misfit.kind == db::NumberMisfit::Kind::OutOfRange) {
                r.kind = RefusalKind::OutOfRange;
                r.bound = misfit.bound;
            } else if (misfit.kind == db::NumberMisfit::Kind::NotExact) {
                r.kind = RefusalKind::NotExact;
                r.nearest = misfit.nearest;
            }
        }
    }
    return r;
}

// Falls back to the whole message when the error has no engine text.
QString serverText(const db::DbError& error) {
    // The server's own words, without the lines our layers led them with.
    return error.engineText().isEmpty() ? error.message() : error.engineText();
}

RefusedRow refusedRow(const QString& table, QList<QPair<QString, QString>> key,
                      const db::DbError& error, Refusal refusal) {
    // The report joins the caller's source key, the refusal, the server's words and the error's
    // codes.
    RefusedRow row;
    row.table = table;
    row.key = std::move(key);
    row.refusal = std::move(refusal);
    row.cause = serverText(error);
    row.codes = error.codes();
    return row;
}

} // namespace migration
