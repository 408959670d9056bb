// The Sound menu's speed, in process with the real main window on the offscreen platform:
// - a mutation from its key (Ctrl+U given as input: the accelerator, the mutation, the history's step,
//   the patch handed to the output) until the patch's last byte is in a virtual output's capture, against
//   the 85 ms the 265 bytes take on a MIDI wire;
// - a round of the Hill-Climb window, its New Variants button's command until no message is left: eight
//   mutations, each compared with the ones before, and the window's texts repainted, against a 60 Hz frame.
#include <benchmark/benchmark.h>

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
#include "../editor_setup.h"

namespace {

std::string capturePath;

long captureSize() { return bench::fileSize(capturePath); }

using bench::pumpUntilIdle;

// A capturing output, the settings with a fixed seed, headless as under a test script.
void prepareEnvironment() {
    std::string dir = bench::scratchFolder("korvan-sound");
    capturePath = dir + "/capture.mid";
    bench::editorEnvironment(dir, bench::virtualOutput(capturePath));
    std::ofstream(dir + "/korvan.ini") << "[design]\nseed=1\ndegree=10\n";
    bench::underWaitingScript(dir);
}

// The main window with a patch loaded: both sources on a sample, every value inside its range.
bool startEditor() {
    if (!bench::startMainWindow()) return false;
    bench::blankPatch(workingPatch, 0);
    workingPatch[53 + 1] = workingPatch[89 + 1] = 10;
    workingPatch[53] = workingPatch[89] = 5;
    memcpy(referencePatch, workingPatch, PATCH_SIZE);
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
            if (TranslateAccelerator(mainWindow, bench::mainAccelerators(), &msg)) continue;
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
    return bench::runOnMainWindow(argc, argv, startEditor);
}
