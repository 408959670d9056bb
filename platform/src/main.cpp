// The programs' main: the raw command line, the Qt application, the instance lock, then WinMain.
#include <QApplication>

#include <cstdlib>
#include <string>

#include "automation.h"
#include "registry.h"
#include "services.h"
#include "window_internal.h"

namespace {
// Instance handles are tokens: nothing is read through them.
char thisInstance;
char previousInstance;
}  // namespace

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    if (std::getenv("ZANTRA_SCRIPT") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt sees only the program's name: the arguments are the program's, not options for Qt.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);
    wm::startQueue();
    wm::startWindowManager();
    registerControlClasses();
    automation::start();
    HINSTANCE hPrevInstance =
        registry::takeInstanceLock() ? reinterpret_cast<HINSTANCE>(&previousInstance) : nullptr;
    int code = WinMain(reinterpret_cast<HINSTANCE>(&thisInstance), hPrevInstance, commandLine.data(), SW_SHOWNORMAL);
    automation::transcribe({"exit", std::to_string(code)});
    wm::stopWindowManager();
    wm::stopQueue();
    return code;
}
