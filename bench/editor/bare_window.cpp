// The yardstick of the start-up benchmark: a Qt program that opens one empty window, says "idle" on its
// standard output at its first idle moment, and ends. That moment is the first time the event loop is
// about to wait with the window painted: a zero timer would fire before the first paint.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWidget>
#include <cstdio>

class BareWindow : public QWidget {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent* event) override {
        painted = true;
        QWidget::paintEvent(event);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowTitle("Bare window");
    window.resize(639, 479);
    window.show();
    bool said = false;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app, [&] {
        if (!window.painted || said) return;
        said = true;
        std::fputs("idle\n", stdout);
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
