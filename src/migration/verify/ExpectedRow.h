// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Query.h"
#include "db/Value.h"
#include "migration/report/ComparisonResult.h"

#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace migration {

// One target column that the import fills from the source column of the
// same name (any letter case).
struct CarriedColumn {
    db::Field* source = nullptr;
    db::Field* target = nullptr;
    // What a null source value leaves in the target: null, the column's
    // literal default, or a value the database makes up (any value then).
    enum class WhenNull { Null, Constant, AnyValue } whenNull = WhenNull::Null;
    db::Value constant;
    // Both sides read as the engine's text of the value (ComparedColumns):
    // compared as they are, through no conversion of ours.
    bool engineText = false;
    // A text column: a source text stays as it is (ExpectedRow::expected).
    bool text = false;
    // The table's correction of this column, found once by its name.
    enum class Correction {
        None,
        ChartNumber,   // images: NUMERO_CARTELLA
        PaidWhenEntry, // entries: PAGATO
        NoDiscount,    // charts: MOD_SCONTO
        DoneAsNot      // treatments: FATTO
    } correction = Correction::None;
};

// What the target row must hold for the current source row, by the rules of
// the patient import rather than by its code: every non-null value carried
// into the column of the same name, a null leaving the target's default,
// then the table's correction (charts: MOD_SCONTO '0' for none; treatments:
// FATTO '2' becomes '0'; entries: PAGATO '1' when TIPO is 1; images: the
// chart number of the patient, no AUTOID).
class ExpectedRow {
public:
    // Both queries must be open. table is the target table's name;
    // engineTexts the upper-case names of columns both queries read as the
    // engine's text.
    ExpectedRow(const QString& table, db::Query& source, db::Query& target,
                const QSet<QString>& engineTexts = {});

    const std::vector<CarriedColumn>& columns() const { return columns_; }
    // Images: the chart number the import looks up for the current row.
    void setChartNumber(std::int32_t chart) { chartNumber_ = chart; }

    struct Expected {
        bool anyValue = false;
        db::Value value;
    };
    Expected expected(const CarriedColumn& column) const;

    // Decides a column itself when it returns a value (the charts' diary).
    using ColumnJudge = std::function<std::optional<bool>(const CarriedColumn&)>;
    // The first carried column whose target value is not the expected one,
    // filled into difference; false when the rows agree.
    bool firstDifference(RowDifference& difference, const ColumnJudge& judge = {}) const;

    // The current source row's primary key, as the import's report names it.
    QList<QPair<QString, QString>> sourceKey() const;
    QList<QPair<QString, QString>> targetKey() const;

    QString text(const db::Value& v) const { return valueTextOf(v); }

private:
    QString valueTextOf(const db::Value& v) const;

    QString table_;
    std::vector<CarriedColumn> columns_;
    std::vector<db::Field*> sourceKey_;
    std::vector<db::Field*> targetKey_;
    db::Field* sourceTipo_ = nullptr;
    db::TextEncoding encoding_;
    std::int32_t chartNumber_ = 0;
    enum class Rule { None, Charts, Treatments, Entries, Images } rule_ = Rule::None;
};

} // namespace migration
