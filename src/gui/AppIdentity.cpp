// SPDX-License-Identifier: Apache-2.0

#include "gui/AppIdentity.h"

#include "common/ProgramVersion.h"

#include <QGuiApplication>
#include <QIcon>

void IdentifyWindowApplication() {
    const QString name = QLatin1String(kDesktopFileName);
    QGuiApplication::setDesktopFileName(name);
    QCoreApplication::setApplicationVersion(programVersion());
    // The bitmap, not the SVG: drawing an SVG needs a plug-in that need not
    // be installed.
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(name)));
}
