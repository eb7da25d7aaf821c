#include "migration/copy/ColumnPairs.h"

#include "db/Field.h"
#include "db/Query.h"

namespace migration {

std::vector<ColumnPair> pairColumns(db::Query& target, db::Query& source, const QString& table,
                                    const db::ColumnDefaults& defaults) {
    std::vector<ColumnPair> pairs;
    for (int i = 0; i < target.fieldCount(); ++i) {
        db::Field& t = target.field(i);
        db::Field* s = source.findField(t.name());
        if (!s)
            continue;
        ColumnPair pair{&t, s, ColumnPair::OnNull::LeaveOut, {}};
        const QString column = (t.info().column.isEmpty() ? t.name() : t.info().column).toUpper();
        if (t.info().relation == table) {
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

QStringList unpairedSourceColumns(db::Query& source, db::Query& target) {
    QStringList out;
    for (int i = 0; i < source.fieldCount(); ++i)
        if (!target.findField(source.field(i).name()))
            out << source.field(i).name();
    return out;
}

QStringList unpairedTargetColumns(db::Query& target, db::Query& source) {
    return unpairedSourceColumns(target, source);
}

void copyValues(const std::vector<ColumnPair>& pairs) {
    for (const ColumnPair& p : pairs) {
        const db::Value& v = p.source->asValue();
        if (!v.isNull())
            p.target->setValue(v);
    }
}

void fillNulls(const std::vector<ColumnPair>& pairs) {
    for (const ColumnPair& p : pairs) {
        if (p.onNull == ColumnPair::OnNull::LeaveOut || p.target->assigned() || !p.source->isNull())
            continue;
        if (p.onNull == ColumnPair::OnNull::WriteNull)
            p.target->clear();
        else
            p.target->setText(p.constant);
    }
}

} // namespace migration
