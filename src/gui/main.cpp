// SPDX-License-Identifier: Apache-2.0

#include "cloud/TDMCloud1.h"
#include "gui/AppIdentity.h"
#include "gui/ItalianTranslation.h"
#include "gui/MainWindow.h"
#include "gui/WindowCommandLine.h"

#include "common/LeakSuppressions.h"
#include "common/StopSignals.h"
#include "common/UbsanReportPath.h"
#include "db/FileNameEncoding.h"

#include <QApplication>

int main(int argc, char** argv) {
    StopSignals::TakeOnOwnThread();
    {
        // --version and --help are answered before any window, by an
        // application object that needs no display.
        const QCoreApplication early(argc, argv);
        const ItalianLanguage italian;
        QTextStream out(stdout);
        if (const std::optional<int> status = AnswerCommandLine(early.arguments(), out))
            return *status;
    }
    QApplication app(argc, argv);
    IdentifyWindowApplication();
    // After the application object, which applies the environment's locale.
    db::UseUtf8FileNames();
    const ItalianLanguage italian;
    TForm1 Form1;
    // The cloud module lives from start to end, made after the main window.
    TDMCloud1 cloud;
    DMCloud1 = &cloud;
    Form1.show();
    const int status = app.exec();
    DMCloud1 = nullptr;
    return status;
}
