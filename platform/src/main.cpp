// The programs' main: the command line, the display, the script, the windowing side, the instance
// lock, then WinMain. Free of Qt: in programs that load the windowing side on first need, Qt is loaded only then.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "automation.h"
#include "display_choice.h"
#include "start/command_line.h"
#include "start/display_probe.h"
#include "registry.h"
#include "windowing.h"

namespace {
// Instance handles are tokens: nothing is read through them.
char thisInstance;
char previousInstance;
}  // namespace

int main(int argc, char** argv) {
    std::string commandLine;
    if (std::optional<int> ended = start::readCommandLine(argc, argv, commandLine)) return *ended;
    display::DisplayChoice choice = display::chooseDisplay(
        std::getenv("ZANTRA_SCRIPT"), std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"));
    if (!choice.platform.empty()) setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    // The suite's programs find out before they start anything (a viewer, a listing) that they
    // cannot show a window.
    if (ProgramName != nullptr) {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        std::string problem = start::displayProblem(platform != nullptr ? platform : "", std::getenv("DISPLAY"),
                                                    std::getenv("WAYLAND_DISPLAY"));
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: %s\n", ProgramName, problem.c_str());
            return 1;
        }
    }
    start::reportUnreadableBank(commandLine);
    if (choice.positionsLost) {
        const char* slash = std::strrchr(argv[0], '/');
        std::fprintf(stderr, "%s: on Wayland the desktop places the windows: window positions are not kept\n",
                     slash ? slash + 1 : argv[0]);
    }
    automation::start();
    windowing::start(argv[0]);
    HINSTANCE hPrevInstance =
        registry::takeInstanceLock() ? reinterpret_cast<HINSTANCE>(&previousInstance) : nullptr;
    int code = WinMain(reinterpret_cast<HINSTANCE>(&thisInstance), hPrevInstance, commandLine.data(), SW_SHOWNORMAL);
    automation::transcribe({"exit", std::to_string(code)});
    windowing::stop();
    return code;
}
