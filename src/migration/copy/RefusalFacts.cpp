#include "migration/copy/RefusalFacts.h"

#include "db/CatalogueNames.h"
#include "db/CharacterSet.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/NumberFit.h"
#include "db/Query.h"
#include "db/TableRules.h"

#include <ibase.h>
#include <optional>

namespace migration {

namespace {

// Firebird status codes, as in iberror.h.
constexpr std::int64_t notValid = 335544347;        // isc_not_valid
constexpr std::int64_t notValidFor = 335544880;     // isc_not_valid_for
constexpr std::int64_t uniqueKey = 335544665;       // isc_unique_key_violation
constexpr std::int64_t noDup = 335544349;           // isc_no_dup
constexpr std::int64_t checkConstraint = 335544558; // isc_check_constraint
constexpr std::int64_t truncation = 335544914;      // isc_string_truncation
constexpr std::int64_t convertError = 335544334;    // isc_convert_error
constexpr std::int64_t transliteration = 335544565; // isc_transliteration_failed
constexpr std::int64_t outOfRange = 335544916;      // isc_numeric_out_of_range

// What the engine names in its status vector's arguments: the column of a
// NOT NULL or a domain's CHECK, the constraint of a key or a table's CHECK
// (a truncation names no column). DbError keeps the codes but not their
// arguments, so this names nothing yet and the rules below find what they
// can from the row; the engine's names, once kept, go here and settle what
// the rules leave open.
struct EngineNames {
    QString column;
    QString constraint;
};
EngineNames engineNames(const db::DbError&) {
    return {};
}

QString columnName(const db::ColumnInfo& info) {
    return info.column.isEmpty() ? info.name : info.column;
}

bool isText(const db::ColumnInfo& info) {
    return info.sqlType == SQL_TEXT || info.sqlType == SQL_VARYING ||
           (info.sqlType == SQL_BLOB && info.subType == 1);
}

QString valueText(const db::Value& value, const db::Field& column) {
    const int own = static_cast<int>(column.info().charSet);
    return db::knowsCharSet(own) && value.kind() == db::Value::Kind::Blob
               ? db::decodeText(value.asBytes(), own)
               : value.asText();
}

// Characters the column holds: the catalogue's count, else the bytes the
// column takes divided by the most a character of its set takes.
int characterLimit(const db::ColumnInfo& info, const db::TableRules& rules) {
    const int counted = rules.columns.value(columnName(info).toUpper()).characters;
    if (counted > 0)
        return counted;
    return static_cast<int>(
        info.length / static_cast<unsigned>(db::bytesPerCharacter(static_cast<int>(info.charSet))));
}

std::int64_t characters(const QString& text) {
    std::int64_t n = 0;
    for (const QChar c : text)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

QString typeName(const db::ColumnInfo& info) {
    if (info.scale < 0 &&
        (info.sqlType == SQL_SHORT || info.sqlType == SQL_LONG || info.sqlType == SQL_INT64))
        return QStringLiteral("NUMERIC");
    switch (info.sqlType) {
    case SQL_SHORT:
        return QStringLiteral("SMALLINT");
    case SQL_LONG:
        return QStringLiteral("INTEGER");
    case SQL_INT64:
        return QStringLiteral("BIGINT");
    case SQL_FLOAT:
        return QStringLiteral("FLOAT");
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QStringLiteral("DOUBLE PRECISION");
    case SQL_TYPE_DATE:
        return QStringLiteral("DATE");
    case SQL_TYPE_TIME:
        return QStringLiteral("TIME");
    case SQL_TIMESTAMP:
        return QStringLiteral("TIMESTAMP");
    case SQL_BOOLEAN:
        return QStringLiteral("BOOLEAN");
    case SQL_TEXT:
        return QStringLiteral("CHAR");
    case SQL_VARYING:
        return QStringLiteral("VARCHAR");
    case SQL_BLOB:
        return QStringLiteral("BLOB");
    default:
        return QString();
    }
}

// The first text column whose value its character set cannot hold.
std::optional<Refusal> missingCharacter(db::Query& target, const HandedRow& row) {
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

Refusal tooLong(db::Query& target, const HandedRow& row, const db::TableRules& rules) {
    Refusal r;
    r.kind = RefusalKind::TooLong;
    for (int i = 0; i < target.fieldCount(); ++i) {
        const db::Field& f = target.field(i);
        const db::Value& v = row.values[static_cast<std::size_t>(i)];
        if (!row.assigned[static_cast<std::size_t>(i)] || v.isNull() ||
            (f.info().sqlType != SQL_TEXT && f.info().sqlType != SQL_VARYING))
            continue;
        const int limit = characterLimit(f.info(), rules);
        const QString text = valueText(v, f);
        // The engine drops trailing blanks that do not fit.
        qsizetype kept = text.size();
        while (kept > 0 && text[kept - 1] == QLatin1Char(' '))
            --kept;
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
    if (!named.isEmpty()) {
        r.column = named;
        return r;
    }
    for (int i = 0; i < target.fieldCount(); ++i) {
        const db::ColumnInfo& info = target.field(i).info();
        const db::TableRules::Column rule = rules.columns.value(columnName(info).toUpper());
        const bool given = row.assigned[static_cast<std::size_t>(i)];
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
    for (const db::TableRules::Key& k : rules.uniqueKeys)
        if (named.isEmpty() || k.name == named)
            keys << k;
    if (keys.size() > 1) {
        QList<db::TableRules::Key> held;
        for (const db::TableRules::Key& k : keys)
            if (const auto values = keyValues(target, row, k);
                values && heldAlready(target, *values))
                held << k;
        if (held.size() == 1)
            keys = held;
    }
    if (keys.size() != 1) {
        for (const db::TableRules::Key& k : keys)
            r.candidates << QStringLiteral("%1 (%2)").arg(k.name,
                                                          k.columns.join(QStringLiteral(", ")));
        return r;
    }
    r.constraint = keys[0].name;
    r.primaryKey = keys[0].primary;
    for (const QString& column : keys[0].columns) {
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
        if (rule.domainCheck.isEmpty() || !row.assigned[static_cast<std::size_t>(i)] ||
            row.values[static_cast<std::size_t>(i)].isNull() ||
            (!named.isEmpty() && column.compare(named, Qt::CaseInsensitive) != 0))
            continue;
        r.candidates << QStringLiteral("%1 (%2)").arg(column, rule.domain);
        found = i;
    }
    if (r.candidates.size() != 1)
        return r;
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

Refusal refusalOf(const db::DbError& error, db::Query& target, const HandedRow& row,
                  const db::TableRules& rules) {
    const EngineNames named = engineNames(error);
    if (error.hasCode(truncation))
        return tooLong(target, row, rules);
    if (error.hasCode(notValid) || error.hasCode(notValidFor)) {
        Refusal r = noValue(target, row, rules, named.column);
        // Not a null: a domain's own CHECK refused the value.
        if (r.column.isEmpty() && r.candidates.isEmpty())
            return domainCheckFailed(target, row, rules, named.column);
        return r;
    }
    if (error.hasCode(uniqueKey) || error.hasCode(noDup))
        return duplicateKey(target, row, rules, named.constraint);
    if (error.hasCode(checkConstraint))
        return checkFailed(rules, named.constraint);
    if (error.hasCode(transliteration) || error.hasCode(convertError) ||
        error.hasCode(outOfRange)) {
        if (const std::optional<Refusal> missing = missingCharacter(target, row))
            return *missing;
        Refusal r;
        r.kind = RefusalKind::Conversion;
        return r;
    }
    return Refusal{};
}

Refusal conversionRefusal(const db::Field& column, const db::Value& value) {
    Refusal r;
    r.column = columnName(column.info());
    const int own = static_cast<int>(column.info().charSet);
    if (isText(column.info()) && db::knowsCharSet(own) && value.kind() == db::Value::Kind::Text) {
        // A byte its own set gives no character, else a character the
        // column's set lacks.
        const int from = value.charSet();
        std::optional<QString> text = value.asText();
        if (from >= 0 && !db::sameEncoding(from, own)) {
            const QByteArray bytes = value.asBytes();
            qsizetype at = 0;
            text = db::decodeExactly(bytes, from, &at);
            if (!text) {
                r.kind = RefusalKind::UndefinedByte;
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
    if (r.value.size() > shown)
        r.value = r.value.left(shown) + QChar(0x2026);
    r.columnType = typeName(column.info());
    if (db::isNumberColumn(column.info()) && !value.isNull()) {
        db::NumberMisfit misfit;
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

QString serverText(const db::DbError& error) {
    // The server's own words, without the lines our layers led them with.
    return error.engineText().isEmpty() ? error.message() : error.engineText();
}

RefusedRow refusedRow(const QString& table, QList<QPair<QString, QString>> key,
                      const db::DbError& error, Refusal refusal) {
    RefusedRow row;
    row.table = table;
    row.key = std::move(key);
    row.refusal = std::move(refusal);
    row.cause = serverText(error);
    row.codes = error.codes();
    return row;
}

} // namespace migration
