// Real-time scheduling for the sequencer's player: SCHED_FIFO from the kernel where RLIMIT_RTPRIO or
// CAP_SYS_NICE allows it; else from RealtimeKit (the desktop's rtkit daemon) over the system bus, through
// libsystemd's sd-bus, loaded with dlopen only when needed, so that no program links it.
#include "mci_realtime.h"

#include <dlfcn.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// A middling real-time priority: above the desktop's normal threads, below the audio servers' (JACK
// asks for 70 and up by default).
constexpr int playerPriority = 40;
// RealtimeKit grants at most its MaxRealtimePriority, 20 unless its configuration says otherwise.
constexpr unsigned realtimeKitPriority = 20;
// RealtimeKit serves only processes whose real-time threads cannot run away: a hard RLIMIT_RTTIME of at
// most its RTTimeUSecMax, 200 ms by default. The player blocks between events, far below it.
constexpr rlim_t realTimeBudgetMicroseconds = 200000;
constexpr uint64_t busTimeoutMicroseconds = 1000000;

struct SdBus;
using OpenSystem = int (*)(SdBus**);
using SetTimeout = int (*)(SdBus*, uint64_t);
using CallMethod = int (*)(SdBus*, const char*, const char*, const char*, const char*, void*, void**, const char*,
                           ...);
using Release = SdBus* (*)(SdBus*);

}  // namespace

namespace mci {

int askKernelForRealTime(pthread_t thread) {
    int priority = playerPriority;
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur > 0 &&
        limit.rlim_cur < static_cast<rlim_t>(priority))
        priority = static_cast<int>(limit.rlim_cur);
    sched_param parameters{};
    parameters.sched_priority = priority;
    return pthread_setschedparam(thread, SCHED_FIFO, &parameters);
}

bool askRealtimeKit() {
    void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    auto openSystem = reinterpret_cast<OpenSystem>(dlsym(library, "sd_bus_open_system"));
    auto setTimeout = reinterpret_cast<SetTimeout>(dlsym(library, "sd_bus_set_method_call_timeout"));
    auto callMethod = reinterpret_cast<CallMethod>(dlsym(library, "sd_bus_call_method"));
    auto release = reinterpret_cast<Release>(dlsym(library, "sd_bus_flush_close_unref"));
    bool granted = false;
    SdBus* bus = nullptr;
    if (openSystem && callMethod && release && openSystem(&bus) >= 0) {
        if (setTimeout) setTimeout(bus, busTimeoutMicroseconds);
        rlimit budget{};
        if (getrlimit(RLIMIT_RTTIME, &budget) == 0 &&
            (budget.rlim_max == RLIM_INFINITY || budget.rlim_max > realTimeBudgetMicroseconds)) {
            budget.rlim_cur = budget.rlim_max = realTimeBudgetMicroseconds;
            setrlimit(RLIMIT_RTTIME, &budget);
        }
        granted = callMethod(bus, "org.freedesktop.RealtimeKit1", "/org/freedesktop/RealtimeKit1",
                             "org.freedesktop.RealtimeKit1", "MakeThreadRealtime", nullptr, nullptr, "tu",
                             static_cast<uint64_t>(gettid()), realtimeKitPriority) >= 0;
        release(bus);
    }
    dlclose(library);
    return granted;
}

void sayNoRealTime(int error) {
    static std::atomic<bool> told{false};
    if (told.exchange(true)) return;
    std::fprintf(stderr, "%s: MIDI files play without real-time scheduling (%s); notes may leave late under load\n",
                 program_invocation_short_name, std::strerror(error));
}

}  // namespace mci
