// SPDX-License-Identifier: Apache-2.0

#include "sample/SchemaScripts.h"

#include "common/ExecutableFolder.h"
#include "sample/SqlScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace sample {

namespace {

// One script that every schema folder holds.
const char* const Probe = "kardelo_pazienti.sql";

// A folder counts only when it holds the probe script; an empty path never does.
bool holdsScripts(const QString& folder) {
    return !folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(QLatin1String(Probe)));
}

} // namespace

QString findSchemaFolder(const QString& given) {
    // A given folder is final: if it lacks the scripts, the result is empty, with no fallback to
    // the other places.
    if (!given.isEmpty())
        return holdsScripts(given) ? given : QString();
    const QString besideExecutable = ExecutableFolder() + QStringLiteral("sql");
    if (holdsScripts(besideExecutable))
        return besideExecutable;
    // The copies built into the program.
    const QString embedded = QStringLiteral(":/sql");
    // ":/sql" is a Qt resource path, which QFileInfo and QFile read like a folder.
    return holdsScripts(embedded) ? embedded : QString();
}

QStringList loadSchemaScript(const QString& folder, const QString& fileName) {
    QFile file(QDir(folder).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QCoreApplication::translate("SchemaScripts", "Cannot read the schema script \"%1\": %2")
                .arg(file.fileName(), file.errorString())
                .toStdString());
    // The whole file is read as UTF-8 and handed to splitSqlScript; the statements are not checked
    // here.
    return splitSqlScript(QString::fromUtf8(file.readAll()));
}

} // namespace sample
