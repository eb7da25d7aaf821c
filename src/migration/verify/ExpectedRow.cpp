// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/ExpectedRow.h"

#include "db/ColumnType.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ValueConversion.h"
#include "db/catalogue/TableMetadata.h"
#include "migration/verify/ExpectedNumber.h"
#include "migration/verify/ValueMatch.h"

namespace migration {

namespace {

// Key columns the query does not return are left out, so a key may name fewer fields than the
// primary key has.
std::vector<db::Field*> keyFields(db::Query& query, const QStringList& columns) {
    std::vector<db::Field*> fields;
    for (const QString& c : columns)
        if (db::Field* f = query.findField(c))
            fields.push_back(f);
    return fields;
}

// The fields' values are read at call time, so the pairs follow whatever row the query stands on.
QList<QPair<QString, QString>> keyOf(const std::vector<db::Field*>& fields) {
    QList<QPair<QString, QString>> key;
    for (db::Field* f : fields)
        key.append({f->name(), f->asText()});
    return key;
}

} // namespace

// Pairs each target field with the source field of the same name and settles once per column its
// null rule and correction, so that expected() only reads values for each row.
ExpectedRow::ExpectedRow(const QString& table, db::Query& source, db::Query& target,
                         const QSet<QString>& engineTexts)
    : table_(table.toUpper()), encoding_(target.connection().textEncoding()) {
    if (table_ == QLatin1String("CARTELLE"))
        rule_ = Rule::Charts;
    else if (table_ == QLatin1String("CLINICA"))
        rule_ = Rule::Treatments;
    else if (table_ == QLatin1String("CONTAB"))
        rule_ = Rule::Entries;
    else if (table_ == QLatin1String("IMMAGINI"))
        rule_ = Rule::Images;

    // Names are matched in upper case, both in the defaults and in engineTexts.
    const db::ColumnDefaults defaults = db::columnDefaults(target.connection(), table_);
    for (int i = 0; i < target.fieldCount(); ++i) {
        db::Field& t = target.field(i);
        db::Field* s = source.findField(t.name());
        // A target column with no source column of the same name is not checked at all.
        if (!s)
            continue;
        const QString upper = t.name().toUpper();
        // The target gives an image its own key.
        if (rule_ == Rule::Images && upper == QLatin1String("AUTOID"))
            continue;
        CarriedColumn column;
        column.source = s;
        column.target = &t;
        column.engineText = engineTexts.contains(upper);
        const db::ColumnInfo& info = t.info();
        // Text covers CHAR, VARCHAR and BLOB of sub-type 1, the text blob.
        column.text = info.type == db::ColumnType::Char || info.type == db::ColumnType::VarChar ||
                      (info.type == db::ColumnType::Blob && info.subType == 1);
        using Correction = CarriedColumn::Correction;
        if (rule_ == Rule::Images && upper == QLatin1String("NUMERO_CARTELLA"))
            column.correction = Correction::ChartNumber;
        else if (rule_ == Rule::Entries && upper == QLatin1String("PAGATO"))
            column.correction = Correction::PaidWhenEntry;
        else if (rule_ == Rule::Charts && upper == QLatin1String("MOD_SCONTO"))
            column.correction = Correction::NoDiscount;
        else if (rule_ == Rule::Treatments && upper == QLatin1String("FATTO"))
            column.correction = Correction::DoneAsNot;
        if (defaults.constants.contains(upper)) {
            column.whenNull = CarriedColumn::WhenNull::Constant;
            // The literal default is converted to the column's type once, from its text in the
            // target's encoding.
            column.constant = db::convertToColumn(
                t.info(), db::Value::fromText(defaults.constants.value(upper), encoding_),
                encoding_);
        } else if (defaults.filled.contains(upper)) {
            column.whenNull = CarriedColumn::WhenNull::AnyValue;
        }
        columns_.push_back(column);
    }
    if (rule_ == Rule::Entries)
        sourceTipo_ = source.findField(QStringLiteral("TIPO"));
    // Each key is built from its own side's catalogue, so the source and target keys may name
    // different columns.
    sourceKey_ = keyFields(source, db::primaryKeyColumns(source.connection(), table_));
    targetKey_ = keyFields(target, db::primaryKeyColumns(target.connection(), table_));
}

ExpectedRow::Expected ExpectedRow::expected(const CarriedColumn& column) const {
    using Correction = CarriedColumn::Correction;
    const db::ColumnInfo& info = column.target->info();
    // The chart number replaces the source value whether it is null or not; it is whatever
    // setChartNumber last set.
    if (column.correction == Correction::ChartNumber)
        return {false, db::convertToColumn(info, db::Value::fromInt(chartNumber_), encoding_)};
    // PAGATO becomes "1" only on entries whose source TIPO is 1; otherwise the column follows the
    // general rules below.
    if (column.correction == Correction::PaidWhenEntry && sourceTipo_ && sourceTipo_->asInt() == 1)
        return {false,
                db::convertToColumn(info, db::Value::fromText(QStringLiteral("1")), encoding_)};

    // A number goes through expectedNumber, which throws DbError when the column cannot hold it;
    // other kinds go through the shared column conversion.
    const db::Value& v = column.source->asValue();
    Expected e;
    if (!v.isNull()) {
        // A text stays as the source holds it, in the source's character
        // set: what the target holds is then compared by its characters, not
        // through the copy's re-encoding. A time is the engine's own text.
        if (column.engineText || (column.text && v.kind() == db::Value::Kind::Text))
            e.value = v;
        else if (std::optional<db::Value> number = expectedNumber(v, info))
            e.value = std::move(*number);
        else
            e.value = db::convertToColumn(info, v, encoding_);
    } else if (column.correction == Correction::NoDiscount) {
        // A null discount mode is expected as "0", ahead of any default.
        e.value = db::convertToColumn(info, db::Value::fromText(QStringLiteral("0")), encoding_);
    } else if (column.whenNull == CarriedColumn::WhenNull::Constant) {
        e.value = column.constant;
    } else if (column.whenNull == CarriedColumn::WhenNull::AnyValue) {
        e.anyValue = true;
    }
    // The FATTO rule looks at the converted value's text, so a source 2 of any kind becomes "0"; a
    // null source is left to its default.
    if (column.correction == Correction::DoneAsNot && !v.isNull() &&
        e.value.asText(encoding_) == QLatin1String("2"))
        e.value = db::convertToColumn(info, db::Value::fromText(QStringLiteral("0")), encoding_);
    return e;
}

bool ExpectedRow::firstDifference(RowDifference& difference, const ColumnJudge& judge) const {
    for (const CarriedColumn& c : columns_) {
        if (judge) {
            // A judge that returns nullopt leaves the column to the general rule. True or false
            // decides the column, and the report then shows the raw source and target values.
            if (const std::optional<bool> same = judge(c)) {
                if (*same)
                    continue;
                difference.column = c.target->name();
                difference.expected = valueTextOf(c.source->asValue());
                difference.actual = valueTextOf(c.target->asValue());
                return true;
            }
        }
        Expected e;
        // A DbError from working out the expected value turns into a difference for this column
        // instead of ending the comparison.
        try {
            e = expected(c);
        } catch (const db::DbError& error) {
            // A value the column cannot take: the import could not have
            // stored this row.
            difference.column = c.target->name();
            difference.expected = valueTextOf(c.source->asValue()) + QStringLiteral(" (") +
                                  error.message() + QLatin1Char(')');
            difference.actual = valueTextOf(c.target->asValue());
            return true;
        }
        // An anyValue column passes whatever the database filled in.
        if (e.anyValue || sameValue(e.value, c.target->asValue(), c.target->info()))
            continue;
        difference.column = c.target->name();
        difference.expected = valueTextOf(e.value);
        difference.actual = valueTextOf(c.target->asValue());
        return true;
    }
    return false;
}

// Both keys read the current rows' field values when they are called.
QList<QPair<QString, QString>> ExpectedRow::sourceKey() const {
    return keyOf(sourceKey_);
}

QList<QPair<QString, QString>> ExpectedRow::targetKey() const {
    return keyOf(targetKey_);
}

QString ExpectedRow::valueTextOf(const db::Value& v) const {
    return valueText(v, encoding_);
}

} // namespace migration
