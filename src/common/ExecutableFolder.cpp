// SPDX-License-Identifier: Apache-2.0

#include "common/ExecutableFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString PathSeparator() {
#ifdef Q_OS_WIN
    return QStringLiteral("\\");
#else
    return QStringLiteral("/");
#endif
}

QString ExecutableFolder() {
    QString path;
    // Without a QCoreApplication, Linux resolves the /proc/self/exe link to the executable and
    // takes its folder. Other platforms take the working folder.
    if (QCoreApplication::instance() != nullptr) {
        path = QCoreApplication::applicationDirPath();
    } else {
#ifdef Q_OS_LINUX
        path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        path = QFileInfo(path).absolutePath();
#else
        path = QDir::currentPath();
#endif
    }
    path = QDir::toNativeSeparators(path);
    // Appends a separator only when missing, so a file name can always be appended directly.
    if (!path.endsWith(PathSeparator()))
        path += PathSeparator();
    return path;
}
