// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Value.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace db {

// The values given to a query's ":name" parameters, names matched without
// regard to case.
class ParamValues {
public:
    // Raises DbError when sql has no parameter of that name.
    void set(const QString& sql, const QString& name, const Value& value);
    // Null when none was given.
    Value value(const QString& name) const;
    // Drops the values of names that a new text no longer has.
    void keepOnly(const QStringList& names);

private:
    std::vector<std::pair<QString, Value>> values_;
};

} // namespace db
