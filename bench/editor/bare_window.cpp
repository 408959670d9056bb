// The yardstick of the start-up benchmark: a Qt program that opens one empty window, says "idle" on its
// standard output at its first idle moment, and ends.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    window.resize(639, 479);
    window.show();
    QTimer::singleShot(0, &app, [&app] {
        std::fputs("idle\n", stdout);
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
