// The replaceable wall clock of wallclock.h.
#include "wallclock.h"

#include <atomic>

namespace wallclock {

namespace {
std::atomic<time_t (*)()> current{nullptr};
}  // namespace

time_t now() {
    // One load serves both the test and the call: with a second load, set(nullptr) on another
    // thread could slip in between and null be called.
    time_t (*clock)() = current.load();
    return clock ? clock() : time(nullptr);
}

timespec precise() {
    if (time_t (*clock)() = current.load()) return timespec{clock(), 0};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

void set(time_t (*clock)()) { current.store(clock); }

}  // namespace wallclock
