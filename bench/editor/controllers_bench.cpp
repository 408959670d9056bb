// A knob turned without pause: 1,000 controller messages a second for 10 s on a mapped controller, against a
// virtual output at the wire's rate. Reported: the resident memory's growth in each half after the first
// second, the longest time the editor took to answer a message (against the 16.7 ms of a 60 Hz frame), the
// patches sent, and the time from the last message until its value is on the wire (against two wire times
// of a patch, 170 ms). Offscreen, in one process.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "control/control.h"
#include "gadgets/gadgets.h"
#include "midi/midiin.h"
#include "midi/midiout.h"
#include "midi_backend.h"
#include "patch/history.h"
#include "patch/patch.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "window_internal.h"
#include "../editor_setup.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string capturePath;
unsigned char working[PATCH_SIZE];
unsigned char reference[PATCH_SIZE];

std::string captured() {
    std::ifstream in(capturePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The editor's loop: Qt's events (the queue's wake-ups among them) and the window messages.
void drain() {
    QCoreApplication::processEvents();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

void BM_KnobTurnedForTenSeconds(benchmark::State& state) {
    for (auto _ : state) {
        Clock::time_point start = Clock::now(), next = start;
        long residentAfterOneSecond = 0, residentHalfway = 0;
        double longestAnswer = 0;
        int value = 0, messages = 0;
        size_t before = captured().size();
        while (next - start < std::chrono::seconds(10)) {
            std::this_thread::sleep_until(next);
            value = (value + 1) % 128;
            const uint8_t message[3] = {0xB0, 74, static_cast<uint8_t>(value)};
            Clock::time_point arrived = Clock::now();
            midi::deliverToOpenInput(message, sizeof message);
            drain();
            longestAnswer = std::max(longestAnswer, std::chrono::duration<double, std::milli>(Clock::now() - arrived).count());
            ++messages;
            if (!residentAfterOneSecond && next - start >= std::chrono::seconds(1)) residentAfterOneSecond = residentKiB();
            if (!residentHalfway && next - start >= std::chrono::milliseconds(5500)) residentHalfway = residentKiB();
            next += std::chrono::milliseconds(1);
        }
        Clock::time_point last = Clock::now();
        std::string wire;
        for (;;) {
            drain();
            wire = captured();
            if (wire.size() >= before + PATCH_SIZE && (unsigned char)wire[wire.size() - PATCH_SIZE + 61] == value &&
                (wire.size() - before) % PATCH_SIZE == 0)
                break;
            if (Clock::now() - last > std::chrono::seconds(5)) break;
        }
        state.counters["messages"] = messages;
        state.counters["patches_sent"] = (double)(wire.size() - before) / PATCH_SIZE;
        state.counters["longest_answer_ms"] = longestAnswer;
        state.counters["last_value_on_wire_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - last).count();
        // Flat memory: the second half grows no more than the first (a leak would grow with every message).
        state.counters["growth_1_to_5.5s_KiB"] = (double)(residentHalfway - residentAfterOneSecond);
        state.counters["growth_5.5_to_10s_KiB"] = (double)(residentKiB() - residentHalfway);
    }
}
BENCHMARK(BM_KnobTurnedForTenSeconds)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::string dir = bench::scratchFolder("korvan-controllers");
    capturePath = dir + "/capture.mid";
    bench::editorEnvironment(dir, bench::virtualOutput(capturePath, " rate=31250") + bench::virtualInput());
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    wm::startQueue();

    bench::blankPatch(working, 5);
    std::copy(working, working + PATCH_SIZE, reference);
    workingPatch = working;
    referencePatch = reference;
    bench::createGadgets("ControllersBench");
    if (allocateTransmissionBuffer() != 0 || allocateHistory() != 0) return 1;
    startHistory();
    controllerMappings[0] = {0, 74, 61};  // Source 1 Volume on controller 74 of channel 1
    // UNMAPPED=1 in the environment: the same messages on the plain thru, for comparison.
    mappingCount = getenv("UNMAPPED") ? 0 : 1;
    if (!bench::openVirtualPorts()) {
        std::fprintf(stderr, "the virtual devices did not open\n");
        return 1;
    }
    drain();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closeMidiInput();
    freeTransmissionBuffer();
    closeMidiOutput();
    freeHistory();
    DestroyWindow(mainWindow);
    wm::stopQueue();
    return 0;
}
