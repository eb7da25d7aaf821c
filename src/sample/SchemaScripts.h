// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <QStringList>

namespace sample {

// Where the schema scripts (sql/*.sql) are: the folder given, else "sql"
// beside the executable, else the copies built into the program (":/sql").
// Empty when a given folder does not hold them.
QString findSchemaFolder(const QString& given = {});

// The statements of one schema script; raises std::runtime_error naming the
// file when it cannot be read.
QStringList loadSchemaScript(const QString& folder, const QString& fileName);

} // namespace sample
