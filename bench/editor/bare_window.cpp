// The yardstick of the start-up benchmark: a Qt program that opens one empty window and ends at its first idle moment.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    window.resize(639, 479);
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
