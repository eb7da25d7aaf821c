// SPDX-License-Identifier: Apache-2.0

#include "cli/Cli.h"
#include "common/LeakSuppressions.h"
#include "common/StopSignals.h"
#include "common/Translations.h"
#include "common/UbsanReportPath.h"
#include "db/FileNameEncoding.h"

#include <QGuiApplication>
#include <QLocale>
#include <cstdio>

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform asks for the session's runtime folder, which a
// headless session (cron, su, a service) often lacks; Qt then warns and
// makes one of its own. qvimp keeps nothing there: the warning would only
// clutter its error output.
void withoutRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char** argv) {
    StopSignals::TakeOnOwnThread();
    // The certificate's fonts need a GUI application object; qvimp shows no
    // window, so it never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(withoutRuntimeFolderWarning);
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    // After the application object, which applies the environment's locale.
    db::UseUtf8FileNames();
    // Italian under an Italian locale, English otherwise.
    const InstalledTranslations translations(QLocale::system());
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    int status = RunCli(args, out, err);
    out.flush();
    err.flush();
    return status;
}
