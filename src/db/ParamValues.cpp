// SPDX-License-Identifier: Apache-2.0

#include "db/ParamValues.h"

#include "db/DbError.h"
#include "db/firebird/SqlParameters.h"
#include <QCoreApplication>

namespace db {

// The name is checked against the parameters parsed from sql. An existing entry keeps its first
// spelling and gets the new value; a new name is appended.
void ParamValues::set(const QString& sql, const QString& name, const Value& value) {
    if (!SqlParameters::parse(sql).names().contains(name, Qt::CaseInsensitive))
        throw DbError(
            QCoreApplication::translate("ParamValues", "Parameter \"%1\" not found in \"%2\"")
                .arg(name, sql.simplified()));
    for (auto& p : values_) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    values_.emplace_back(name, value);
}

// A linear search matching case-insensitively; a default Value when the name was never set.
Value ParamValues::value(const QString& name) const {
    for (const auto& p : values_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

// Removes every entry whose name is not in names, compared without regard to case.
void ParamValues::keepOnly(const QStringList& names) {
    std::erase_if(values_,
                  [&](const auto& p) { return !names.contains(p.first, Qt::CaseInsensitive); });
}

} // namespace db
