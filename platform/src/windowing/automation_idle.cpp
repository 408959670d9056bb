// The script's idle actions from the outermost loop, the close at its end with the watchdog, and
// the windows a step names. They need the window manager, so they live on the windowing side.
#include <QCoreApplication>
#include <QTimer>

#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "automation.h"
#include "automation_steps.h"
#include "window_internal.h"

namespace {

bool ended = false;
int64_t waitUntil = -1;

// Closes the main window as its system menu would; a program still running 10 s later ends with 3, once
// the services have finished what they cannot leave half done (a MIDI message on the wire).
void endOfScript() {
    ended = true;
    if (HWND main = wm::mainWindow()) PostMessage(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(10));
        automation::runEndingHooks();
        automation::transcribe({"exit", "3"});
        _exit(3);
    }).detach();
}

}  // namespace

namespace automation {

HWND resolveWindow(const std::string& name) {
    if (name == "main") return wm::mainWindow();
    const std::vector<HWND>& tops = wm::topLevelWindows();
    char className[256];
    for (HWND top : tops)
        if (GetClassName(top, className, sizeof className) && strcasecmp(className, name.c_str()) == 0) return top;
    for (HWND top : tops)
        for (HWND child : wm::descendantsOf(top))
            if (GetClassName(child, className, sizeof className) && strcasecmp(className, name.c_str()) == 0)
                return child;
    for (HWND top : tops)
        if (Window* w = wm::fromHandle(top); w && w->title == name) return top;
    return nullptr;
}

bool runIdle() {
    if (!active() || inModal() || ended) return false;
    if (waitUntil >= 0) {
        if (static_cast<int64_t>(wm::now()) < waitUntil) return false;
        waitUntil = -1;
    }
    const std::string* line = peekLine();
    if (!line || (isAnswer(*line) && onlyAnswersLeft())) {
        endOfScript();
        return true;
    }
    std::string text = *line;
    skipLine();
    if (isAnswer(text)) {
        scriptProblem(quoted(text), "an answer that nothing asked for");
        return true;
    }
    std::vector<std::string> words = splitWords(text);
    int milliseconds = 0;
    std::string error;
    if (!words.empty() && words[0] == "wait" && malformation(text).empty()) {
        if (!parseWaitStep(words, milliseconds, error)) {
            scriptProblem(quoted(text), error);
            return true;
        }
        waitUntil = static_cast<int64_t>(wm::now()) + milliseconds;
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, QCoreApplication::instance(), [] { wm::wake(); });
        return false;
    }
    if (!runStep(nullptr, text, error)) scriptProblem(quoted(text), error);
    return true;
}

}  // namespace automation
