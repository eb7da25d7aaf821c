#pragma once

#include <QString>
#include <QStringList>

namespace sample {

// Where the schema scripts (sql/*.sql) are: the folder given, else "sql"
// beside the executable, else the source tree's sql folder (for runs from a
// build folder). Empty when none of them holds the scripts.
QString findSchemaFolder(const QString& given = {});

// The statements of one schema script; raises std::runtime_error naming the
// file when it cannot be read.
QStringList loadSchemaScript(const QString& folder, const QString& fileName);

} // namespace sample
