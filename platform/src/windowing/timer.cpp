// Timers: SetTimer and KillTimer; WM_TIMER is made when the queue is empty and a timer is due.
#include <algorithm>
#include <vector>

#include "window_internal.h"

namespace {

// Keeps the process's timers in one list and makes a WM_TIMER from a due one only when asked for a
// message. SetTimer adds or restarts an entry and wakes the queue; takeTimerMessage picks the most
// overdue match and, when it removes the message, starts the next period. Entries leave through
// KillTimer, or with their window through killTimersOf.
struct Timer {
    HWND hwnd;
    UINT id;
    UINT interval;
    TIMERPROC proc;
    int64_t due;
};

std::vector<Timer> timers;
UINT nextThreadTimerId = 0x7F00;

// A null filter takes every timer, the handle -1 only those without a window, another handle those
// of that window and its descendants.
bool matches(const Timer& t, HWND filter) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return t.hwnd == nullptr;
    return t.hwnd == filter || IsChild(filter, t.hwnd);
}

}  // namespace

namespace wm {

bool nextTimerDue(int64_t& dueMs) {
    if (timers.empty()) return false;
    dueMs = std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) {
                return a.due < b.due;
            })->due;
    return true;
}

bool takeTimerMessage(HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG& msg) {
    // Two zero bounds mean no filtering by message.
    if (!(filterMin == 0 && filterMax == 0) && (WM_TIMER < filterMin || WM_TIMER > filterMax)) return false;
    int64_t current = now();
    Timer* chosen = nullptr;
    for (auto& t : timers)
        if (t.due <= current && matches(t, filter) && (!chosen || t.due < chosen->due)) chosen = &t;
    if (!chosen) return false;
    msg = MSG{};
    msg.hwnd = chosen->hwnd;
    msg.message = WM_TIMER;
    msg.wParam = chosen->id;
    msg.lParam = reinterpret_cast<LPARAM>(chosen->proc);
    msg.time = static_cast<DWORD>(current);
    // Ticks missed while the program was busy are not made up: one WM_TIMER, then the next period.
    if (remove) chosen->due = current + chosen->interval;
    return true;
}

void killTimersOf(HWND hwnd) {
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

}  // namespace wm

UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, TIMERPROC proc) {
    if (hwnd && !wm::fromHandle(hwnd)) return 0;
    // Without a window the caller's id is ignored and a fresh one is handed out.
    if (!hwnd) id = nextThreadTimerId++;
    // A zero interval becomes 1, so that taking a tick moves the due time past the current one.
    UINT interval = std::max<UINT>(milliseconds, 1);
    int64_t due = wm::now() + interval;
    for (auto& t : timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = interval;
            t.proc = proc;
            t.due = due;
            wm::wake();
            // Id 0 on a window is answered with 1, because 0 means failure.
            return hwnd ? std::max<UINT>(id, 1) : id;
        }
    timers.push_back(Timer{hwnd, id, interval, proc, due});
    wm::wake();
    return hwnd ? std::max<UINT>(id, 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end()) return FALSE;
    timers.erase(it);
    return TRUE;
}
