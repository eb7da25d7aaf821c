// SPDX-License-Identifier: Apache-2.0

#include "migration/report/RefusedRowJson.h"

#include "migration/report/RefusalWording.h"

#include <QJsonArray>
#include <array>

namespace migration {

namespace {

// Each kind's name in the report, read both ways: a written name must stay as it is, or reports
// already written read back as Other.
constexpr std::array<std::pair<RefusalKind, const char*>, 10> kindNames = {{
    {RefusalKind::TooLong, "tooLong"},
    {RefusalKind::NoValue, "noValue"},
    {RefusalKind::DuplicateKey, "duplicateKey"},
    {RefusalKind::CheckFailed, "checkFailed"},
    {RefusalKind::Conversion, "conversion"},
    {RefusalKind::OutOfRange, "outOfRange"},
    {RefusalKind::NotExact, "notExact"},
    {RefusalKind::MissingCharacter, "missingCharacter"},
    {RefusalKind::UndefinedByte, "undefinedByte"},
    {RefusalKind::Other, "other"},
}};

// Each pair becomes an object with "column" and "value", in the list's order.
QJsonArray pairsJson(const QList<QPair<QString, QString>>& pairs) {
    QJsonArray out;
    for (const auto& [column, value] : pairs)
        out.append(
            QJsonObject{{QStringLiteral("column"), column}, {QStringLiteral("value"), value}});
    return out;
}

// A missing or non-array value gives an empty list; a missing "column" or "value" reads as an
// empty string.
QList<QPair<QString, QString>> pairsFrom(const QJsonValue& json) {
    QList<QPair<QString, QString>> out;
    for (const QJsonValue& v : json.toArray())
        out.append({v[QStringLiteral("column")].toString(), v[QStringLiteral("value")].toString()});
    return out;
}

} // namespace

// The reason is worded now, in the installed translation; refusedRowFromJson does not read it
// back, so a row read again words it afresh from the facts.
QJsonObject refusedRowJson(const RefusedRow& row) {
    const Refusal& r = row.refusal;
    QJsonObject o{{QStringLiteral("table"), row.table},
                  {QStringLiteral("key"), pairsJson(row.key)},
                  {QStringLiteral("reason"), RefusalWording::reason(row)},
                  {QStringLiteral("message"), row.cause}};
    // Every kind is in the table, so each object gets exactly one "kind".
    for (const auto& [kind, name] : kindNames)
        if (kind == r.kind)
            o.insert(QStringLiteral("kind"), QLatin1String(name));
    // Codes go out as 64-bit integers, in the engine's order.
    QJsonArray codes;
    for (const std::int64_t code : row.codes)
        codes.append(static_cast<qint64>(code));
    o.insert(QStringLiteral("codes"), codes);
    // Only the facts the refusal has.
    const auto text = [&](const char* name, const QString& value) {
        if (!value.isEmpty())
            o.insert(QLatin1String(name), value);
    };
    text("column", r.column);
    // Limit and length are written only for a TooLong with a known column; read back, an absent
    // key gives 0, as a Refusal starts with.
    if (r.kind == RefusalKind::TooLong && !r.column.isEmpty()) {
        o.insert(QStringLiteral("limit"), static_cast<qint64>(r.limit));
        o.insert(QStringLiteral("length"), static_cast<qint64>(r.length));
    }
    // Each further refusal keeps only its column, limit and length, the facts a TooLong carries.
    if (!r.further.empty()) {
        QJsonArray further;
        for (const Refusal& one : r.further)
            further.append(
                QJsonObject{{QStringLiteral("column"), one.column},
                            {QStringLiteral("limit"), static_cast<qint64>(one.limit)},
                            {QStringLiteral("length"), static_cast<qint64>(one.length)}});
        o.insert(QStringLiteral("further"), further);
    }
    text("value", r.value);
    text("columnType", r.columnType);
    text("bound", r.bound);
    text("nearest", r.nearest);
    text("character", r.character);
    text("charSet", r.charSet);
    text("constraint", r.constraint);
    // Without a duplicated key, primaryKey is not written and reads back as false.
    if (r.kind == RefusalKind::DuplicateKey && !r.key.isEmpty()) {
        o.insert(QStringLiteral("primaryKey"), r.primaryKey);
        o.insert(QStringLiteral("duplicate"), pairsJson(r.key));
    }
    text("condition", r.condition);
    if (!r.candidates.isEmpty())
        o.insert(QStringLiteral("candidates"), QJsonArray::fromStringList(r.candidates));
    return o;
}

// Missing keys leave the defaults of a new RefusedRow.
RefusedRow refusedRowFromJson(const QJsonObject& o) {
    RefusedRow row;
    row.table = o.value(QStringLiteral("table")).toString();
    row.key = pairsFrom(o.value(QStringLiteral("key")));
    row.cause = o.value(QStringLiteral("message")).toString();
    for (const QJsonValue& code : o.value(QStringLiteral("codes")).toArray())
        row.codes.push_back(code.toInteger());
    Refusal& r = row.refusal;
    const QString kind = o.value(QStringLiteral("kind")).toString();
    // An unknown or missing name matches none, so the kind stays Other.
    for (const auto& [k, name] : kindNames)
        if (kind == QLatin1String(name))
            r.kind = k;
    const auto text = [&](const char* name) { return o.value(QLatin1String(name)).toString(); };
    r.column = text("column");
    r.limit = o.value(QStringLiteral("limit")).toInteger();
    r.length = o.value(QStringLiteral("length")).toInteger();
    r.value = text("value");
    r.columnType = text("columnType");
    r.bound = text("bound");
    r.nearest = text("nearest");
    r.character = text("character");
    r.charSet = text("charSet");
    r.constraint = text("constraint");
    r.primaryKey = o.value(QStringLiteral("primaryKey")).toBool();
    r.key = pairsFrom(o.value(QStringLiteral("duplicate")));
    r.condition = text("condition");
    for (const QJsonValue& c : o.value(QStringLiteral("candidates")).toArray())
        r.candidates << c.toString();
    for (const QJsonValue& v : o.value(QStringLiteral("further")).toArray()) {
        // The further refusals' kind is not written, so each takes its parent's kind.
        Refusal& one = r.further.emplace_back();
        one.kind = r.kind;
        one.column = v[QStringLiteral("column")].toString();
        one.limit = v[QStringLiteral("limit")].toInteger();
        one.length = v[QStringLiteral("length")].toInteger();
    }
    return row;
}

} // namespace migration
