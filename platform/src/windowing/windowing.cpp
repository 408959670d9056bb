// The windowing side's start and end: the Qt application and the services built on it.
#include <QApplication>

#include <memory>

#include "automation.h"
#include "automation_steps.h"
#include "cursors.h"
#include "services.h"
#include "window_internal.h"
#include "windowing.h"

namespace {
// Qt keeps argc and argv for the application's life. It sees only the program's name: the
// arguments are the program's, not options for Qt.
int qtArgc = 1;
char* qtArgv[] = {nullptr, nullptr};
std::unique_ptr<QApplication> application;
}  // namespace

namespace windowing {

void start(char* programPath) {
    if (application) return;
    qtArgv[0] = programPath;
    application = std::make_unique<QApplication>(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);
    wm::startQueue();
    wm::startWindowManager();
    registerControlClasses();
    if (automation::active()) {
        automation::registerBuiltinSteps();
        automation::registerClipboardStep();
        registerControlSteps();
    }
    // Started on first need: the cursor the program set before (Dorvex's busy cursor) goes on screen.
    if (HCURSOR cursor = cursors::current()) cursors::show(cursor);
}

void stop() {
    if (!application) return;
    wm::stopWindowManager();
    wm::stopQueue();
    application.reset();
}

}  // namespace windowing
