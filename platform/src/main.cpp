// The programs' main: the raw command line, the script, the windowing side, the instance lock, then
// WinMain. Free of Qt: in programs that load the windowing side on first need, Qt is loaded only then.
#include <cstdlib>
#include <string>

#include "automation.h"
#include "registry.h"
#include "windowing.h"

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
    automation::start();
    windowing::start(argv[0]);
    HINSTANCE hPrevInstance =
        registry::takeInstanceLock() ? reinterpret_cast<HINSTANCE>(&previousInstance) : nullptr;
    int code = WinMain(reinterpret_cast<HINSTANCE>(&thisInstance), hPrevInstance, commandLine.data(), SW_SHOWNORMAL);
    automation::transcribe({"exit", std::to_string(code)});
    windowing::stop();
    return code;
}
