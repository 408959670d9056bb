// A count of what an idle program should not be doing: WM_PAINT messages to its window procedures, its
// windows' areas drawn on the screen, WM_ACTIVATE messages that make a window active, and the desktop's
// reports of an activation. The `events` step and SIGUSR2 (while a transcript is written) write the counts
// since the last report (or the start) as one transcript line and start counting again, so that a test
// outside the program can watch it through a quiet stretch: a loop with the window manager, or a window
// that repaints itself without cause, shows as counts above zero where a processor figure would only be
// a guess.
#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "automation.h"
#include "automation_steps.h"
#include "window_internal.h"

namespace {

struct Counts {
    long paints = 0, drawn = 0, activations = 0, desktopActivations = 0;
};
Counts counts;

void report() {
    automation::transcribe({"events", std::to_string(counts.paints), std::to_string(counts.drawn),
                            std::to_string(counts.activations), std::to_string(counts.desktopActivations)});
    counts = Counts{};
}

// The handler only writes into a pipe; the event loop reads it and writes the report.
int reportPipe[2] = {-1, -1};

void onReportSignal(int) {
    int saved = errno;
    unsigned char byte = 1;
    [[maybe_unused]] ssize_t written = write(reportPipe[1], &byte, 1);
    errno = saved;
}

// Only while a transcript is written, where the report goes; a program with a handler of its own for
// SIGUSR2 keeps it.
void catchReportSignal() {
    auto* application = QCoreApplication::instance();
    const char* transcript = std::getenv("ZANTRA_TRANSCRIPT");
    if (!application || !(automation::active() || (transcript && *transcript))) return;
    struct sigaction current {};
    if (sigaction(SIGUSR2, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    if (pipe2(reportPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(reportPipe[0], QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, application, [] {
        unsigned char byte = 0;
        while (read(reportPipe[0], &byte, 1) == 1) report();
    });
    struct sigaction reporting {};
    reporting.sa_handler = onReportSignal;
    sigemptyset(&reporting.sa_mask);
    reporting.sa_flags = SA_RESTART;
    sigaction(SIGUSR2, &reporting, nullptr);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(catchReportSignal)

namespace wm {

void countPaint() { ++counts.paints; }
void countDrawn() { ++counts.drawn; }
void countActivation() { ++counts.activations; }
void countDesktopActivation() { ++counts.desktopActivations; }

}  // namespace wm

namespace automation {

bool eventsStep(HWND, const std::vector<std::string>& words, std::string& error) {
    if (words.size() != 1) {
        error = "expected: events";
        return false;
    }
    report();
    return true;
}

}  // namespace automation
