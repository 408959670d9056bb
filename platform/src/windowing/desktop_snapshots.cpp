// The program's own pictures of its windows while it runs on a desktop, for a test that compares them with
// what the X server shows. With $ZANTRA_SNAPSHOTS naming a folder, SIGUSR1 writes the client area of each
// shown top-level window there, as the snapshot step draws it, into <the X window's id>.png, then the
// transcript line `snapshots <count>`. Without the variable the signal keeps its usual effect.
#include <QCoreApplication>
#include <QImage>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "automation.h"
#include "automation_steps.h"
#include "window_internal.h"

namespace {

// The handler only writes into a pipe; the loop reads it, so that the pictures are taken between messages.
int requestPipe[2] = {-1, -1};

void onRequest(int) {
    int saved = errno;
    unsigned char byte = 1;
    [[maybe_unused]] ssize_t written = write(requestPipe[1], &byte, 1);
    errno = saved;
}

void writeSnapshots(const std::string& folder) {
    int count = 0;
    std::vector<HWND> windows = wm::topLevelWindows();  // a copy: painting may end a window
    for (HWND hwnd : windows) {
        Window* w = wm::fromHandle(hwnd);
        if (!w || !w->frame || !wm::isShown(w)) continue;
        std::string path = folder + "/" + std::to_string(w->frame->winId()) + ".png";
        QImage picture;
        if (automation::clientPicture(hwnd, picture) && !picture.isNull() &&
            picture.save(QString::fromLocal8Bit(path.c_str()), "PNG"))
            ++count;
    }
    automation::transcribe({"snapshots", std::to_string(count)});
}

}  // namespace

namespace automation {

void snapshotsOnSignal() {
    const char* folder = std::getenv("ZANTRA_SNAPSHOTS");
    auto* application = QCoreApplication::instance();
    if (!folder || !*folder || !application || requestPipe[0] >= 0) return;
    if (pipe2(requestPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(requestPipe[0], QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, application, [path = std::string(folder)] {
        unsigned char byte = 0;
        bool asked = false;
        while (read(requestPipe[0], &byte, 1) == 1) asked = true;
        if (asked) writeSnapshots(path);
    });
    struct sigaction request {};
    request.sa_handler = onRequest;
    sigemptyset(&request.sa_mask);
    request.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &request, nullptr);
}

}  // namespace automation
