#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Importazione dati da Kardelo verso Quelvar"));
    window.show();
    return app.exec();
}
