// The programs' main: the raw command line, the script, the windowing side, the instance lock, then
// WinMain. Free of Qt: in programs that load the windowing side on first need, Qt is loaded only then.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "automation.h"
#include "display_choice.h"
#include "registry.h"
#include "windowing.h"

namespace {
// Instance handles are tokens: nothing is read through them.
char thisInstance;
char previousInstance;

// `--help` or `--version` as the whole command line prints the program's usage or its version: the
// exit code, 1 when standard output could not take it. Any other command line, one with either of
// them in it too, is the program's; so is every command line of a program without a usage.
std::optional<int> answerOption(int argc, char** argv) {
    if (argc != 2 || ProgramName == nullptr || ProgramUsage == nullptr) return std::nullopt;
    const bool help = std::strcmp(argv[1], "--help") == 0;
    if (!help && std::strcmp(argv[1], "--version") != 0) return std::nullopt;
    bool written = std::printf("%s %s\n", ProgramName, ZANTRA_VERSION) > 0;
    if (help) written = std::fputs(ProgramUsage, stdout) >= 0 && written;
    return std::fflush(stdout) == 0 && written ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (std::optional<int> answered = answerOption(argc, argv)) return *answered;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    display::DisplayChoice choice = display::chooseDisplay(
        std::getenv("ZANTRA_SCRIPT"), std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"));
    if (!choice.platform.empty()) setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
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
