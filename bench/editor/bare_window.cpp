// The yardsticks of the start-up benchmark: a Qt program that opens one empty window, says "idle" on its
// standard output at its first idle moment, and ends. That moment is the first time the event loop is
// about to wait with the window painted: a zero timer would fire before the first paint.
//
// With --menu the window has a Qt menu bar with the editor's six pop-ups and their items, built as the
// layer builds it: what Qt itself costs for the window Korvan shows.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

class BareWindow : public QWidget {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent* event) override {
        painted = true;
        QWidget::paintEvent(event);
    }
};

// The editor's menu: a pop-up title, then its items ("-" a separator), then nullptr.
static const char* const menuTexts[] = {
    "&File", "Select &CBK File...    \tF2", "-", "&Load Patch...\tF3", "&Save Patch...\tCtrl+F2", "-", "E&xit", nullptr,
    "&Parameters", "&Name...\tCtrl+N", "&Links and Ranges...\tF5", "&Sampled Sources...\tF6",
    "&Modulation Sources..\tF7", "&Primary Modulations...\tF8", "S&econdary Modulations...    \tF9",
    "&General Settings...\tF10", nullptr,
    "T&est", "&Keyboard", "&Velocity and Aftertouch", "&Joystick", "&Staff", "-", "Sa&mpled Sources Graph",
    "&Auxiliary Envelope Graph", "-", "S&elect MIDI File (*.mid)", "&Play MIDI File\tF4", nullptr,
    "&Options", "Test Gadgets &Moveable", "Patch Changed &Warning", "-", "MIDI &Configuration", "-",
    "&Save Settings on Exit", nullptr,
    "&Tools", "&List Selected CBK    \tCtrl+L", "&Run CBK Lister\tF11", "-", "&Post Selected CBK\tCtrl+P", "-",
    "Run &Mixer\tF12", nullptr,
    "&Help", "&Contents\tF1", "&About Korvan...", nullptr,
};

static void addMenuBar(QWidget& window) {
    auto* bar = new QMenuBar(&window);
    const size_t count = sizeof menuTexts / sizeof menuTexts[0];
    for (size_t i = 0; i < count; ++i) {
        auto* popup = new QMenu(QString::fromLatin1(menuTexts[i]), bar);
        for (++i; menuTexts[i]; ++i) {
            if (std::strcmp(menuTexts[i], "-") == 0) popup->addSeparator();
            else popup->addAction(QString::fromLatin1(menuTexts[i]));
        }
        bar->addMenu(popup);
    }
    bar->show();
    bar->setGeometry(0, 0, window.width(), bar->sizeHint().height());
}

int main(int argc, char** argv) {
    bool withMenu = argc > 1 && std::strcmp(argv[1], "--menu") == 0;
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowTitle("Bare window");
    window.resize(639, 479);
    if (withMenu) addMenuBar(window);
    window.show();
    bool said = false;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app, [&] {
        if (!window.painted || said) return;
        said = true;
        std::fputs("idle\n", stdout);
        std::fflush(stdout);
        app.quit();
    });
    // A window that is never painted ends without the line, which the benchmark reports.
    QTimer::singleShot(10000, &app, [&app] { app.exit(1); });
    return app.exec();
}
