// The end of the session: the desktop's session manager asks, every top-level window answers
// WM_QUERYENDSESSION, and a FALSE answer cancels the end; the script's endsession step asks the same.
// SIGTERM and SIGHUP (a logout, a closed terminal, a service manager) end the session without asking:
// every top-level window gets WM_ENDSESSION with TRUE, and the program ends with 0 once they have
// answered, as the platform ends a program after that message. A program without a main window, or
// one that has a handler of its own for the signal, keeps the signal's usual effect.
//
// Qt asks through QGuiApplication::commitDataRequest. The connection is made as the application is
// constructed (a start-up routine of Qt), so no other service has to call in; the script step below,
// which the window manager's step table names, keeps this file linked into every program.
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "automation.h"
#include "automation_steps.h"
#include "window_internal.h"

namespace {

// Asks this process's top-level windows, oldest first, as the platform asks its programs: the first
// FALSE keeps the session going and the windows after it are not asked.
bool queryEndSession() {
    // A copy: an answer may create windows (the change prompt) or destroy them.
    std::vector<HWND> windows = wm::topLevelWindows();
    for (HWND hwnd : windows) {
        if (!IsWindow(hwnd)) continue;
        if (!SendMessage(hwnd, WM_QUERYENDSESSION, 0, 0)) {
            automation::transcribe({"endsession", "cancel"});
            return false;
        }
    }
    automation::transcribe({"endsession", "ok"});
    return true;
}

void commitData(QSessionManager& manager) {
    // The windows' answers may ask the user (a program's "save the changes?"), which the session
    // manager allows only on request.
    bool interacting = manager.allowsInteraction();
    if (!queryEndSession()) manager.cancel();
    if (interacting) manager.release();
}

// The signal handler only writes the signal's number into a pipe; the loop reads it.
int signalPipe[2] = {-1, -1};

void onEndingSignal(int signal) {
    unsigned char number = static_cast<unsigned char>(signal);
    int saved = errno;
    [[maybe_unused]] ssize_t written = write(signalPipe[1], &number, 1);
    errno = saved;
}

void endSessionOnSignal(int signal) {
    static bool ending = false;
    if (ending) return;
    if (!wm::mainWindow()) {
        ::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    ending = true;
    automation::transcribe({"endsession", signal == SIGHUP ? "SIGHUP" : "SIGTERM"});
    std::vector<HWND> windows = wm::topLevelWindows();
    for (HWND hwnd : windows)
        if (IsWindow(hwnd)) SendMessage(hwnd, WM_ENDSESSION, TRUE, 0);
    automation::transcribe({"exit", "0"});
    std::fflush(nullptr);
    _exit(0);
}

void catchEndingSignals(QCoreApplication* application) {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, application, [] {
        unsigned char number = 0;
        while (read(signalPipe[0], &number, 1) == 1) endSessionOnSignal(number);
    });
    for (int signal : {SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction ending {};
        ending.sa_handler = onEndingSignal;
        sigemptyset(&ending.sa_mask);
        ending.sa_flags = SA_RESTART;
        sigaction(signal, &ending, nullptr);
    }
}

void connectSessionManager() {
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(application, &QGuiApplication::commitDataRequest, application, commitData,
                         Qt::DirectConnection);
        catchEndingSignals(application);
    }
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(connectSessionManager)

namespace automation {

// endsession: the session manager's question, as if the desktop were about to end.
bool endSessionStep(HWND, const std::vector<std::string>& words, std::string& error) {
    if (words.size() != 1) {
        error = "expected: endsession";
        return false;
    }
    queryEndSession();
    return true;
}

}  // namespace automation
