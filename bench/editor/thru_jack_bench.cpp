// The thru on a JACK server with the dummy driver: from a note that a JACK client sends into the editor's
// input port to its arrival back at the client from the editor's output port, in periods of the cycle.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "jack_support.h"
#include "midi/midiin.h"
#include "midi/midiout.h"
#include "patch/patch.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "window_internal.h"
#include "../scratch.h"

namespace {

const int periodFrames = 256;
const double periodMicroseconds = periodFrames * 1e6 / 48000;
jacktest::Client* keys;
unsigned char patch[PATCH_SIZE];

void drain() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// The time from the send to the cycle in which the client saw the note come back. The client both sends
// and receives, so the graph is a loop: its note reaches the editor one cycle after the one it was written
// in at the earliest, and the send waits up to a period for its cycle; a thru that leaves in the cycle
// after its arrival is back within two periods of the send.
void BM_ThruThroughJack(benchmark::State& state) {
    drain();
    keys->take();
    double most = 0;
    long late = 0;  // more than two periods: a cycle beyond the one the note arrived in and the next
    for (auto _ : state) {
        auto sent = std::chrono::steady_clock::now();
        keys->send({0x90, 0x3C, 0x64});
        std::vector<jacktest::Arrival> back;
        while (back.empty() && std::chrono::steady_clock::now() - sent < std::chrono::seconds(2)) {
            drain();
            back = keys->take();
        }
        if (back.empty()) {
            state.SkipWithError("the note did not come back");
            return;
        }
        double took = std::chrono::duration<double>(back[0].when - sent).count();
        if (took * 1e6 > most) most = took * 1e6;
        if (took * 1e6 > 2 * periodMicroseconds) ++late;
        state.SetIterationTime(took);
    }
    state.counters["period_us"] = periodMicroseconds;
    state.counters["worst_us"] = most;
    state.counters["late"] = (double)late;
}
BENCHMARK(BM_ThruThroughJack)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

// The product identifier of the named port, or -1.
template <typename Caps, typename Count, typename Get>
short productOf(const char* name, Count count, Get get) {
    for (UINT i = 0; i < count(); ++i) {
        Caps caps{};
        if (get(i, &caps, sizeof caps) == MMSYSERR_NOERROR && std::strcmp(caps.szPname, name) == 0)
            return (short)caps.wPid;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    jacktest::Server server(periodFrames);
    if (!server.running()) {
        std::fprintf(stderr, "no JACK server could be started\n");
        return 1;
    }
    jacktest::Client client{"keys", {"in"}, true};
    keys = &client;
    std::string dir = bench::scratchFolder("korvan-thru");
    setenv("ZANTRA_RUNTIME", (dir + "/runtime").c_str(), 1);
    unsetenv("ZANTRA_MIDI");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    wm::startQueue();
    static const unsigned char head[7] = {0xF0, 0x18, 0x04, 0x00, 0x01, 0x05, 0x00};
    std::copy(head, head + 7, patch);
    patch[PATCH_SIZE - 1] = 0xF7;
    workingPatch = patch;
    registerWindowClasses(nullptr);
    HWND staff = CreateWindow(STAFF_CLASS, NULL, WS_POPUP, 0, 0, 56, 50, nullptr, NULL, nullptr, NULL);
    midiin = productOf<MIDIINCAPS>("keys:out", midiInGetNumDevs, midiInGetDevCaps);
    midiout = productOf<MIDIOUTCAPS>("keys:in", midiOutGetNumDevs, midiOutGetDevCaps);
    openMidiInput(staff);
    openMidiOutput(staff);
    if (!midiOutHandle || !midiInHandle) {
        std::fprintf(stderr, "the JACK ports did not open\n");
        return 1;
    }
    std::printf("JACK period %d frames at 48000 Hz: %.0f us; real-time %s\n", periodFrames, periodMicroseconds,
                server.realTime() ? "yes" : "no");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closeMidiInput();
    closeMidiOutput();
    DestroyWindow(staff);
    wm::stopQueue();
    return 0;
}
