// The windowing side's start and end: the Qt application and the services built on it.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>
#include <thread>

#include "automation.h"
#include "automation_steps.h"
#include "cursors.h"
#include "gdi/font.h"
#include "registry.h"
#include "services.h"
#include "window_internal.h"
#include "windowing.h"

namespace {
// Qt keeps argc and argv for the application's life. It sees only the program's name: the
// arguments are the program's, not options for Qt.
int qtArgc = 1;
char* qtArgv[] = {nullptr, nullptr};
std::unique_ptr<QApplication> application;
// Qt's font database reads fontconfig's configuration at the latest when the application ends (to free
// it), even where every font the layer draws comes from its file. Started on first need, the windowing
// side comes while the program is at work (Dorvex's progress window, half a second into the upload): the
// configuration is read meanwhile on a thread of its own, so that the program's end does not wait for it.
std::jthread fontConfigurationReader;
// The suite's identity on the desktop: Korvan's desktop entry, by which taskbars, Alt+Tab and Wayland
// compositors match a window with it, and Korvan's icon on every window (_NET_WM_ICON), taken from the
// icon theme's files beside bin/ (in the build tree too), each size as it was drawn. Sizes up to 64
// pixels: the window manager reads the property of every window as it maps (the larger ones would make
// it a quarter of a megabyte), and desktops take larger pictures from the theme by the entry's name.
void announceIdentity() {
    QGuiApplication::setDesktopFileName("korvan");
    if (QGuiApplication::platformName() == "offscreen") return;
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        std::string side = std::to_string(size);
        QString file = QString::fromStdString(paths::suitePath("share/icons/hicolor/" + side + "x" + side + "/apps/korvan.png"));
        if (QFileInfo(file).isFile()) icon.addFile(file, QSize(size, size));
    }
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
}
}  // namespace

namespace windowing {

void start(char* programPath) {
    if (application) return;
    qtArgv[0] = programPath;
    application = std::make_unique<QApplication>(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);
    announceIdentity();
    wm::startQueue();
    wm::startWindowManager();
    registerControlClasses();
    if (automation::active()) {
        automation::registerBuiltinSteps();
        automation::registerClipboardStep();
        registerControlSteps();
    } else {
        automation::snapshotsOnSignal();
    }
    // Started on first need: the cursor the program set before (Dorvex's busy cursor) goes on screen.
    if (HCURSOR cursor = cursors::current()) cursors::show(cursor);
}

void startOnFirstNeed(char* programPath) {
    start(programPath);
    if (!fontConfigurationReader.joinable()) fontConfigurationReader = std::jthread([] { FcInit(); });
}

void stop() {
    if (fontConfigurationReader.joinable()) fontConfigurationReader.join();
    if (!application) return;
    // The glyphs this run had to render are there for the next one.
    gdi::keepRenderedGlyphs();
    wm::stopWindowManager();
    wm::stopQueue();
    application.reset();
}

}  // namespace windowing
