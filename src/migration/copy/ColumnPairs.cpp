// SPDX-License-Identifier: Apache-2.0

#include "migration/copy/ColumnPairs.h"

#include "db/Field.h"
#include "db/Query.h"

namespace migration {

// Each pair starts as LeaveOut; only a column of the target table gets another rule.
std::vector<ColumnPair> pairColumns(db::Query& target, db::Query& source, const QString& table,
                                    const db::ColumnDefaults& defaults) {
    std::vector<ColumnPair> pairs;
    for (int i = 0; i < target.fieldCount(); ++i) {
        db::Field& t = target.field(i);
        db::Field* s = source.findField(t.name());
        if (!s)
            continue;
        ColumnPair pair{&t, s, ColumnPair::OnNull::LeaveOut, {}};
        // The base column name, upper-cased, is what the defaults are looked up by; a field
        // without one falls back to its own name.
        const QString column = (t.info().column.isEmpty() ? t.name() : t.info().column).toUpper();
        // Columns from another relation keep LeaveOut, as no default for them is given here.
        if (t.info().relation == table) {
            // No default: null is written outright. A default with a literal: the literal. A
            // default without one: the column stays left out.
            if (!defaults.filled.contains(column)) {
                pair.onNull = ColumnPair::OnNull::WriteNull;
            } else if (defaults.constants.contains(column)) {
                pair.onNull = ColumnPair::OnNull::WriteConstant;
                pair.constant = defaults.constants.value(column);
            }
        }
        pairs.push_back(pair);
    }
    return pairs;
}

// Names are matched as findField matches them and listed in the first query's spelling.
QStringList unpairedColumns(db::Query& of, db::Query& other) {
    QStringList out;
    for (int i = 0; i < of.fieldCount(); ++i)
        if (!other.findField(of.field(i).name()))
            out << of.field(i).name();
    return out;
}

// A null source value is skipped, leaving its target unassigned for fillNulls to handle.
void copyValues(const std::vector<ColumnPair>& pairs, const ColumnPair*& current) {
    for (const ColumnPair& p : pairs) {
        current = &p;
        const db::Value& v = p.source->asValue();
        if (!v.isNull())
            p.target->setValue(v);
    }
    // Cleared after the loop so a later failure is not blamed on the last column.
    current = nullptr;
}

void fillNulls(const std::vector<ColumnPair>& pairs, const ColumnPair*& current) {
    for (const ColumnPair& p : pairs) {
        current = &p;
        // Skipped when the rule is LeaveOut, when the target was already assigned, or when the
        // source has a value.
        if (p.onNull == ColumnPair::OnNull::LeaveOut || p.target->assigned() || !p.source->isNull())
            continue;
        if (p.onNull == ColumnPair::OnNull::WriteNull)
            p.target->clear();
        else
            p.target->setText(p.constant);
    }
    // Cleared, as in copyValues, once no column is being set.
    current = nullptr;
}

} // namespace migration
