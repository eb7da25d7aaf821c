#include "cli/Cli.h"
#include "common/LeakSuppressions.h"
#include "common/Translations.h"
#include "common/UbsanReportPath.h"
#include "db/FileNameEncoding.h"

#include <QGuiApplication>
#include <QLocale>
#include <cstdio>

int main(int argc, char** argv) {
    // The certificate's fonts need a GUI application object; qvimp shows no
    // window, so it never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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
