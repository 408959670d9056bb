// One setParam until the last byte of the patch is in a virtual output's capture file.
//
// The output is a device-file device without a rate, so what is measured is the editor's and the layer's
// own cost, against the 85 ms that the 265 bytes take on a real MIDI wire.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "midi/midiin.h"
#include "midi/midiout.h"
#include "midi/monitor.h"
#include "patch/patch.h"
#include "shell/editmenu.h"
#include "../scratch.h"

static std::string capturePath;
static unsigned char patch[PATCH_SIZE];

static long captureSize() {
    struct stat info {};
    return stat(capturePath.c_str(), &info) == 0 ? (long)info.st_size : 0;
}

static void openOutput() {
    std::string dir = bench::scratchFolder("korvan-setparam");
    capturePath = dir + "/capture.mid";
    std::ofstream(dir + "/devices.txt") << "out 2 201 \"Virtual Wave Blaster\" capture=" << capturePath << "\n";
    setenv("ZANTRA_MIDI", (dir + "/devices.txt").c_str(), 1);
    setenv("ZANTRA_RUNTIME", (dir + "/runtime").c_str(), 1);
    static const unsigned char head[7] = {0xF0, 0x18, 0x04, 0x00, 0x01, 0x05, 0x00};
    std::copy(head, head + 7, patch);
    patch[PATCH_SIZE - 1] = 0xF7;
    workingPatch = patch;
    setEditListener(noteEdit);
    allocateTransmissionBuffer();
    midiout = 201;
    openMidiOutput(NULL);
}

static void BM_SetParamUntilLastByteCaptured(benchmark::State& state) {
    short value = 0;
    for (auto _ : state) {
        long expected = captureSize() + PATCH_SIZE;
        setParam(PARAM_OFFSET(127), value++ & 0x7F);
        while (captureSize() < expected) {
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetParamUntilLastByteCaptured)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// With the MIDI monitor open the path also drops each message into the monitor's ring; the window turns
// the ring into lines on its timer, counted here after the byte is out, as the window does it between
// messages.
static void BM_SetParamUntilLastByteCapturedWithMonitor(benchmark::State& state) {
    startMonitor();
    monitorRecording = 1;
    short value = 0;
    MonitorEvent event;
    char line[MONITOR_LINE_SIZE];
    for (auto _ : state) {
        long expected = captureSize() + PATCH_SIZE;
        setParam(PARAM_OFFSET(127), value++ & 0x7F);
        while (captureSize() < expected) {
        }
        while (takeMonitorEvent(&event)) describeMonitorEvent(&event, line);
    }
    monitorRecording = 0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetParamUntilLastByteCapturedWithMonitor)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A note arriving on the input, through the thru, until its three bytes are in the capture.
static void thruNote(benchmark::State& state, int withMonitor) {
    startMonitor();
    monitorRecording = (short)withMonitor;
    MonitorEvent event;
    char line[MONITOR_LINE_SIZE];
    for (auto _ : state) {
        long expected = captureSize() + 3;
        passMidiThru(0x00643C90);
        while (captureSize() < expected) {
        }
        while (takeMonitorEvent(&event)) describeMonitorEvent(&event, line);
    }
    monitorRecording = 0;
    state.SetItemsProcessed(state.iterations());
}
static void BM_ThruNoteUntilCaptured(benchmark::State& state) { thruNote(state, 0); }
static void BM_ThruNoteUntilCapturedWithMonitor(benchmark::State& state) { thruNote(state, 1); }
BENCHMARK(BM_ThruNoteUntilCaptured)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ThruNoteUntilCapturedWithMonitor)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

int main(int argc, char** argv) {
    openOutput();
    if (!midiOutHandle) {
        std::fprintf(stderr, "the virtual output did not open\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    closeMidiOutput();
    freeTransmissionBuffer();
    return 0;
}
