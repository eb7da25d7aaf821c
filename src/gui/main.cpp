#include "cloud/TDMCloud1.h"
#include "gui/ItalianTranslation.h"
#include "gui/MainWindow.h"

#include "common/LeakSuppressions.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    LoadItalianTranslation(app);
    TForm1 Form1;
    // The cloud module lives from start to end, made after the main window.
    TDMCloud1 cloud;
    DMCloud1 = &cloud;
    Form1.show();
    const int status = app.exec();
    DMCloud1 = nullptr;
    return status;
}
