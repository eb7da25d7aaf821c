// SPDX-License-Identifier: Apache-2.0

#include "migration/report/ComparisonReport.h"

#include "migration/report/RefusedRowJson.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace migration {

namespace {

// The kind's name as it appears in the report. A value outside the enumeration gives an empty
// string.
QString kindName(RowDifference::Kind kind) {
    using Kind = RowDifference::Kind;
    switch (kind) {
    case Kind::Different:
        return QStringLiteral("different");
    case Kind::Missing:
        return QStringLiteral("missing");
    case Kind::Extra:
        return QStringLiteral("extra");
    case Kind::NotesMissing:
        return QStringLiteral("notesMissing");
    case Kind::NotesDoubled:
        return QStringLiteral("notesDoubled");
    case Kind::GeneratorBehind:
        return QStringLiteral("generatorBehind");
    }
    return {};
}

// A null string becomes JSON null, while an empty string stays "". So a value that is absent stays
// distinct from an empty one.
QJsonValue text(const QString& s) {
    return s.isNull() ? QJsonValue() : QJsonValue(s);
}

// A key is an array of {column, value} objects rather than one object. This keeps the columns in
// their given order, which a QJsonObject, sorting its keys, would not.
QJsonArray columnValues(const QList<QPair<QString, QString>>& pairs) {
    QJsonArray out;
    for (const auto& [column, value] : pairs)
        out.append(
            QJsonObject{{QStringLiteral("column"), column}, {QStringLiteral("value"), value}});
    return out;
}

} // namespace

// The counts are cast to qint64 because QJsonValue has no constructor for the wider unsigned or
// platform types.
QJsonObject comparisonJson(const ComparisonResult& result) {
    QJsonArray tables;
    for (const TableComparison& t : result.tables)
        tables.append(QJsonObject{{QStringLiteral("table"), t.table},
                                  {QStringLiteral("carried"), static_cast<qint64>(t.carried)},
                                  {QStringLiteral("identical"), static_cast<qint64>(t.identical)},
                                  {QStringLiteral("different"), static_cast<qint64>(t.different)},
                                  {QStringLiteral("missing"), static_cast<qint64>(t.missing)},
                                  {QStringLiteral("refused"), static_cast<qint64>(t.refused)},
                                  {QStringLiteral("extra"), static_cast<qint64>(t.extra)}});
    QJsonArray differences;
    for (const RowDifference& d : result.differences) {
        QJsonObject row{{QStringLiteral("table"), d.table},
                        {QStringLiteral("kind"), kindName(d.kind)},
                        {QStringLiteral("key"), columnValues(d.key)}};
        // owner and targetKey appear only when set, so readers must treat them as optional.
        if (!d.owner.isEmpty())
            row.insert(QStringLiteral("owner"), columnValues(d.owner));
        if (!d.targetKey.isEmpty())
            row.insert(QStringLiteral("targetKey"), columnValues(d.targetKey));
        // Missing and Extra concern whole rows and carry no column. Every other kind names the
        // column with its expected and actual values, either of which may be null.
        if (d.kind != RowDifference::Kind::Missing && d.kind != RowDifference::Kind::Extra) {
            row.insert(QStringLiteral("column"), d.column);
            row.insert(QStringLiteral("expected"), text(d.expected));
            row.insert(QStringLiteral("actual"), text(d.actual));
        }
        // Only a missing row carries refusal, which is null when the row was not refused.
        if (d.kind == RowDifference::Kind::Missing)
            row.insert(QStringLiteral("refusal"), text(d.refusal));
        differences.append(row);
    }
    const DiaryComparison& diaries = result.diaries;
    // The top level holds the overall verdict and totals, then the per-table counts, the diary
    // counts and the list of differences.
    return QJsonObject{
        {QStringLiteral("clean"), result.clean()},
        {QStringLiteral("summary"), result.summaryLine()},
        {QStringLiteral("carried"), static_cast<qint64>(result.carried())},
        {QStringLiteral("identical"), static_cast<qint64>(result.identical())},
        {QStringLiteral("tables"), tables},
        {QStringLiteral("diaries"),
         QJsonObject{{QStringLiteral("compared"), result.notesCompared},
                     {QStringLiteral("converted"), static_cast<qint64>(diaries.converted)},
                     {QStringLiteral("missing"), static_cast<qint64>(diaries.missing)},
                     {QStringLiteral("doubled"), static_cast<qint64>(diaries.doubled)},
                     {QStringLiteral("withoutChart"), static_cast<qint64>(diaries.withoutChart)}}},
        {QStringLiteral("differences"), differences},
    };
}

// error must not be null. It is written only on the two failure paths and is untouched on success.
std::optional<QList<RefusedRow>> readRefusedRows(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QCoreApplication::translate("ComparisonReport",
                                             "cannot read the import report \"%1\": %2")
                     .arg(path, file.errorString());
        return std::nullopt;
    }
    // QJsonParseError is filled in by fromJson; its error field is read just below.
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    // A document whose top level is not an object gives an empty object here. It then fails the
    // "refused" test below.
    const QJsonObject report = doc.object();
    // The message adds the parser's reason only for malformed JSON. Valid JSON without a "refused"
    // array gets the bare message.
    if (parse.error != QJsonParseError::NoError ||
        !report.value(QStringLiteral("refused")).isArray()) {
        *error = QStringLiteral("\"%1\" is no report of \"qvimp pazienti\"%2")
                     .arg(path, parse.error != QJsonParseError::NoError
                                    ? QStringLiteral(": ") + parse.errorString()
                                    : QString());
        return std::nullopt;
    }
    QList<RefusedRow> rows;
    // An element that is not an object reaches refusedRowFromJson as an empty object.
    for (const QJsonValue& v : report.value(QStringLiteral("refused")).toArray())
        rows.append(refusedRowFromJson(v.toObject()));
    return rows;
}

} // namespace migration
