// The Sound menu's speed, in process with the real main window on the offscreen platform:
// - a mutation from its key (Ctrl+U given as input: the accelerator, the mutation, the history's step,
//   the patch handed to the output) until the patch's last byte is in a virtual output's capture, against
//   the 85 ms the 265 bytes take on a MIDI wire;
// - a round of the Hill-Climb window, its New Variants button's command until no message is left: eight
//   mutations, each compared with the ones before, and the window's texts repainted, against a 60 Hz frame.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "automation.h"
#include "design/design.h"
#include "midi/midiout.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "windowing.h"
#include "../scratch.h"

namespace {

std::string capturePath;
char instance;
HACCEL accelerators;

long captureSize() {
    struct stat info {};
    return stat(capturePath.c_str(), &info) == 0 ? (long)info.st_size : 0;
}

// As the editor's message loop: the main window's keys whichever window has the focus.
void pumpUntilIdle() {
    MSG msg;
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (accelerators && TranslateAccelerator(mainWindow, accelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// A capturing output, the settings with a fixed seed, headless as under a test script.
void prepareEnvironment() {
    std::string dir = bench::scratchFolder("korvan-sound");
    capturePath = dir + "/capture.mid";
    std::ofstream(dir + "/devices.txt") << "out 2 201 \"Virtual Wave Blaster\" capture=" << capturePath << "\n";
    std::ofstream(dir + "/korvan.ini") << "[design]\nseed=1\ndegree=10\n";
    setenv("ZANTRA_MIDI", (dir + "/devices.txt").c_str(), 1);
    setenv("ZANTRA_RUNTIME", (dir + "/runtime").c_str(), 1);
    setenv("ZANTRA_WINDIR", dir.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::ofstream(dir + "/script.txt") << "wait 3600000\n";
    setenv("ZANTRA_SCRIPT", (dir + "/script.txt").c_str(), 1);
    setenv("ZANTRA_TRANSCRIPT", (dir + "/transcript.txt").c_str(), 1);
}

// The main window with a patch loaded: both sources on a sample, every value inside its range.
bool startEditor() {
    instanceHandle = reinterpret_cast<HINSTANCE>(&instance);
    if (!registerWindowClasses(instanceHandle)) return false;
    midiout = 201;
    mainWindow = CreateWindow(MAIN_CLASS, PROGRAM_TITLE, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480, NULL,
                              NULL, instanceHandle, NULL);
    if (!mainWindow || !midiOutHandle) return false;
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    static const unsigned char head[7] = {0xF0, 0x18, 0x04, 0x00, 0x01, 0x00, 0x00};
    memcpy(workingPatch, head, sizeof head);
    workingPatch[PATCH_SIZE - 1] = 0xF7;
    workingPatch[53 + 1] = workingPatch[89 + 1] = 10;
    workingPatch[53] = workingPatch[89] = 5;
    memcpy(referencePatch, workingPatch, PATCH_SIZE);
    accelerators = LoadAccelerators(instanceHandle, MAKEINTRESOURCE(IDA_MAIN));
    pumpUntilIdle();
    return true;
}

void BM_MutateFromKeyUntilLastByteCaptured(benchmark::State& state) {
    MSG msg;
    for (auto _ : state) {
        long expected = captureSize() + PATCH_SIZE;
        automation::injectKey('U', 'U' - 'A' + 1, true, false, false);
        while (captureSize() < expected) {
            if (!PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) continue;
            if (TranslateAccelerator(mainWindow, accelerators, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        state.PauseTiming();
        pumpUntilIdle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MutateFromKeyUntilLastByteCaptured)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_HillClimbRoundOfEightVariants(benchmark::State& state) {
    SendMessage(mainWindow, WM_COMMAND, CMD_HILL_CLIMB, 0);
    pumpUntilIdle();
    for (auto _ : state) {
        SendMessage(hillClimbHandle, WM_COMMAND, IDC_CLIMB_NEW, 0);
        pumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations());
    SendMessage(mainWindow, WM_COMMAND, CMD_HILL_CLIMB, 0);
    pumpUntilIdle();
}
BENCHMARK(BM_HillClimbRoundOfEightVariants)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The eight mutations alone, at the degrees the dialog offers.
void BM_EightMutations(benchmark::State& state) {
    unsigned char patch[PATCH_SIZE];
    for (auto _ : state) {
        for (int k = 0; k < 8; ++k) {
            memcpy(patch, workingPatch, PATCH_SIZE);
            benchmark::DoNotOptimize(mutatePatch(patch, (int)state.range(0), 0));
        }
    }
}
BENCHMARK(BM_EightMutations)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    prepareEnvironment();
    automation::start();
    windowing::start(argv[0]);
    if (!startEditor()) {
        std::fprintf(stderr, "the editor's main window or its virtual output did not open\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    workingPatch[0] = 0;  // nothing to put back into the synthesiser
    DestroyWindow(mainWindow);
    pumpUntilIdle();
    windowing::stop();
    return 0;
}
