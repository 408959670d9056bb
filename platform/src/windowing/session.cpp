// The end of the session: the desktop's session manager asks, every top-level window answers
// WM_QUERYENDSESSION, and a FALSE answer cancels the end; the script's endsession step asks the same.
//
// Qt asks through QGuiApplication::commitDataRequest. The connection is made as the application is
// constructed (a start-up routine of Qt), so no other service has to call in; the script step below,
// which the window manager's step table names, keeps this file linked into every program.
#include <QGuiApplication>
#include <QSessionManager>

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

void connectSessionManager() {
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(application, &QGuiApplication::commitDataRequest, application, commitData,
                         Qt::DirectConnection);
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
