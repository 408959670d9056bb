// The message queue: posting from any thread, GetMessage/PeekMessage over the Qt event loop, dispatch.
//
// Posted messages and input wait in one queue, in order. Input is routed (hit test, capture, focus)
// only when it is taken, so that a capture set while handling a press already holds for its release.
// When nothing is queued, WM_PAINT is made for a window with an invalid region and then WM_TIMER for
// a timer that is due, as the platform does.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <time.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "automation.h"
#include "window_internal.h"

namespace {

struct QueuedMessage {
    MSG msg{};
    bool input = false;
    wm::InputEvent event;
};

std::mutex queueMutex;
std::deque<QueuedMessage> queue;
bool quitPosted = false;
int quitCode = 0;
std::thread::id mainThread = std::this_thread::get_id();
int qtModalDepth = 0;
int loopDepth = 0;                 // GetMessage calls in progress
std::vector<int> modalLoopDepths;  // loopDepth when each Qt modal loop started

// A program's own loop inside a Qt modal loop (a dialog opened from a dispatched message) takes
// its messages itself; the modal loop's pump stays out of its way.
struct LoopScope {
    LoopScope() { ++loopDepth; }
    ~LoopScope() { --loopDepth; }
};
int64_t lastQtProcessing = 0;
std::atomic<bool> wakePending{false};
std::atomic<bool> queueStopped{false};

void pump();

// Wakes the Qt event loop; inside a Qt modal loop it also dispatches what is queued.
class Waker : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        wakePending = false;
        if (qtModalDepth > 0 && !modalLoopDepths.empty() && modalLoopDepths.back() == loopDepth) pump();
        return true;
    }
};

std::unique_ptr<Waker>& waker() {
    static std::unique_ptr<Waker> instance;
    return instance;
}
// Threads that post take the waker under this lock, so that stopQueue can delete it under their feet.
std::mutex wakerMutex;

std::unique_ptr<QTimer>& wakeTimer() {
    static std::unique_ptr<QTimer> instance;
    return instance;
}

int64_t monotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool filterMatches(const MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (msg.message == WM_QUIT) return true;
    if (hwnd == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
        if (msg.hwnd) return false;
    } else if (hwnd && msg.hwnd != hwnd && !IsChild(hwnd, msg.hwnd)) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

bool rangeHas(UINT message, UINT filterMin, UINT filterMax) {
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

bool takeQueued(MSG& out, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
    std::unique_lock lock(queueMutex);
    size_t i = 0;
    while (i < queue.size()) {
        if (queue[i].input) {
            wm::InputEvent event = queue[i].event;
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
            lock.unlock();
            MSG routed{};
            bool gives = wm::routeInput(event, routed);
            lock.lock();
            if (!gives) continue;
            i = std::min(i, queue.size());
            queue.insert(queue.begin() + static_cast<std::ptrdiff_t>(i), QueuedMessage{routed, false, {}});
        }
        const MSG& msg = queue[i].msg;
        if (msg.hwnd && !IsWindow(msg.hwnd)) {
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (filterMatches(msg, hwnd, filterMin, filterMax)) {
            out = msg;
            if (remove) queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        ++i;
    }
    return false;
}

bool queueEmpty() {
    std::lock_guard lock(queueMutex);
    return queue.empty();
}

void processQtEvents() {
    lastQtProcessing = monotonicMs();
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The next message for the filter without waiting: queued, quit, paint, timer.
bool nextMessage(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove, bool withQt, bool withQuit) {
    if (withQt && (queueEmpty() || monotonicMs() - lastQtProcessing > 10)) processQtEvents();
    if (takeQueued(msg, hwnd, filterMin, filterMax, remove)) return true;
    if (withQuit && quitPosted) {
        msg = MSG{};
        msg.message = WM_QUIT;
        msg.wParam = static_cast<WPARAM>(quitCode);
        msg.time = wm::now();
        if (remove) quitPosted = false;
        return true;
    }
    HWND paint = nullptr;
    if (rangeHas(WM_PAINT, filterMin, filterMax) && wm::findPaintWindow(hwnd, paint)) {
        msg = MSG{};
        msg.hwnd = paint;
        msg.message = WM_PAINT;
        msg.time = wm::now();
        return true;
    }
    return wm::takeTimerMessage(hwnd, filterMin, filterMax, remove, msg);
}

void armWakeTimer() {
    int64_t due = 0;
    auto& timer = wakeTimer();
    if (!timer || !wm::nextTimerDue(due)) return;
    int64_t wait = std::max<int64_t>(0, due - wm::now());
    if (!timer->isActive() || timer->remainingTime() > wait) timer->start(static_cast<int>(std::min<int64_t>(wait, 1 << 30)));
}

void waitForEvents() {
    armWakeTimer();
    lastQtProcessing = monotonicMs();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Dispatches what is queued while a Qt modal loop (a real menu or message box) runs.
void pump() {
    MSG msg;
    for (int budget = 200; budget > 0 && nextMessage(msg, nullptr, 0, 0, true, false, false); --budget) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    armWakeTimer();
}

}  // namespace

namespace wm {

DWORD now() {
    static const int64_t start = monotonicMs();
    return static_cast<DWORD>(monotonicMs() - start);
}

void wake() {
    std::lock_guard lock(wakerMutex);
    if (queueStopped) return;
    Waker* w = waker().get();
    if (!w) return;
    if (!wakePending.exchange(true)) QCoreApplication::postEvent(w, new QEvent(QEvent::User));
}

void runQtModal(const std::function<void()>& exec) {
    ++qtModalDepth;
    modalLoopDepths.push_back(loopDepth);
    automation::enterModal();
    wake();
    exec();
    automation::leaveModal();
    modalLoopDepths.pop_back();
    --qtModalDepth;
}

void dropMessagesFor(HWND hwnd) {
    std::lock_guard lock(queueMutex);
    for (auto it = queue.begin(); it != queue.end();) {
        if (!it->input && it->msg.hwnd == hwnd) it = queue.erase(it);
        else ++it;
    }
}

void queueInput(const InputEvent& event) {
    QueuedMessage q;
    q.input = true;
    q.event = event;
    q.event.keyFlags = updateButtonState(event);
    q.event.time = now();
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(q);
    }
    wake();
}

void startQueue() {
    mainThread = std::this_thread::get_id();
    waker() = std::make_unique<Waker>();
    wakeTimer() = std::make_unique<QTimer>();
    wakeTimer()->setSingleShot(true);
    wakeTimer()->setTimerType(Qt::PreciseTimer);
    QObject::connect(wakeTimer().get(), &QTimer::timeout, [] { wake(); });
}

void stopQueue() {
    // Other threads may still post while the program ends: they find the queue stopped. Qt drops the
    // events still posted to the waker when it goes.
    wakeTimer().reset();
    std::lock_guard lock(wakerMutex);
    queueStopped = true;
    waker().reset();
}

}  // namespace wm

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    LoopScope scope;
    MSG local;
    if (!msg) msg = &local;
    for (;;) {
        if (nextMessage(*msg, hwnd, filterMin, filterMax, true, true, true)) return msg->message != WM_QUIT;
        if (automation::active() && automation::runIdle()) continue;
        waitForEvents();
    }
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    MSG local;
    if (!msg) msg = &local;
    return nextMessage(*msg, hwnd, filterMin, filterMax, (remove & PM_REMOVE) != 0, true, true);
}

// The caller is busy until the programs end, not idle: script steps wait. The end of a program posts
// nothing, so it is looked for every 20 ms.
BOOL WaitForExecOrMessage(LPCSTR programName) {
    LoopScope scope;
    MSG msg;
    while (GetExecUsage(programName) > 0) {
        if (nextMessage(msg, nullptr, 0, 0, false, true, true)) return TRUE;
        QTimer::singleShot(20, Qt::PreciseTimer, QCoreApplication::instance(), [] { wm::wake(); });
        waitForEvents();
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    // The layer's key messages carry the typed character where the scan code would be.
    int character = static_cast<int>((static_cast<DWORD>(msg->lParam) >> 16) & 0xFF);
    if (!character) return FALSE;
    QueuedMessage q;
    q.msg = *msg;
    q.msg.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    q.msg.wParam = static_cast<WPARAM>(character);
    std::lock_guard lock(queueMutex);
    queue.push_front(q);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = wm::fromHandle(hwnd);
    if (!w || !w->proc) return 0;
    if (message == WM_PAINT) wm::countPaint();
    return w->proc(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    bool onMainThread = std::this_thread::get_id() == mainThread;
    if (onMainThread && hwnd && !wm::fromHandle(hwnd)) return FALSE;
    QueuedMessage q;
    q.msg.hwnd = hwnd;
    q.msg.message = message;
    q.msg.wParam = wParam;
    q.msg.lParam = lParam;
    q.msg.time = wm::now();
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(q);
    }
    wm::wake();
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
    wm::wake();
}

DWORD GetTickCount() { return static_cast<DWORD>(monotonicMs()); }
